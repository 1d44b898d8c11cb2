// A picture through two colour cubes blended by the weight c0.x: any colour
// to any colour (colour management and filters baked in).
uniform sampler2D s0;  // the picture
uniform sampler3D s1;  // cube of the previous key frame
uniform sampler3D s2;  // cube of the next key frame
out vec4 o_color;
#include "lut.glsl"
void main() {
  vec4 c0 = texture(s0, v_tex0) * v_diffuse;
  o_color = vec4(mix(Lut(s1, c0.rgb), Lut(s2, c0.rgb), c[0].x), c0.a);
}
