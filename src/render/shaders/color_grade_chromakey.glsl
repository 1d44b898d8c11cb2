// "color_grade_video" with a chroma key: colours whose chroma lies within
// the tolerance of the key's fade out.
uniform sampler2D s0;  // Y
uniform sampler2D s1;  // U
uniform sampler2D s2;  // V
uniform sampler3D s3;
uniform sampler3D s4;
out vec4 o_color;
#include "lut.glsl"
#include "key_alpha.glsl"
void main() {
  float u = texture(s1, v_tex1).r, v = texture(s2, v_tex2).r;
  vec3 p = vec3(v, u, texture(s0, v_tex0).r);
  o_color = vec4(mix(Lut(s3, p), Lut(s4, p), c[0].x), v_diffuse.a * KeyAlpha(u, v));
}
