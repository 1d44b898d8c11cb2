// Video planes to colour: the cubes are indexed by (V, U, Y) and hold the
// converted (and graded) colour; the weight blends the two key frames' cubes.
#include "video_planes.glsl"
void main() {
  vec3 p = vec3(texture(s2, v_tex2).r, texture(s1, v_tex1).r, texture(s0, v_tex0).r);
  o_color = vec4(mix(Lut(s3, p), Lut(s4, p), c[0].x), v_diffuse.a);
}
