// "color_grade_video" with a chroma key: colours whose chroma lies within
// the tolerance of the key's fade out.
#include "video_planes.glsl"
#include "key_alpha.glsl"
void main() {
  float u = texture(s1, v_tex1).r, v = texture(s2, v_tex2).r;
  vec3 p = vec3(v, u, texture(s0, v_tex0).r);
  o_color = vec4(mix(Lut(s3, p), Lut(s4, p), c[0].x), v_diffuse.a * KeyAlpha(u, v));
}
