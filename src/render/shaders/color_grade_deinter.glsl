// "color_grade_video" with line doubling: luma comes from one field.
uniform sampler2D s0;  // Y
uniform sampler2D s1;  // U
uniform sampler2D s2;  // V
uniform sampler3D s3;
uniform sampler3D s4;
out vec4 o_color;
#include "lut.glsl"
#include "field_luma.glsl"
void main() {
  vec3 p = vec3(texture(s2, v_tex2).r, texture(s1, v_tex1).r, FieldLuma(v_tex0));
  o_color = vec4(mix(Lut(s3, p), Lut(s4, p), c[0].x), v_diffuse.a);
}
