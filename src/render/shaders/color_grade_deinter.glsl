// "color_grade_video" with line doubling: luma comes from one field.
#include "video_planes.glsl"
#include "field_luma.glsl"
void main() {
  vec3 p = vec3(texture(s2, v_tex2).r, texture(s1, v_tex1).r, FieldLuma(v_tex0));
  o_color = vec4(mix(Lut(s3, p), Lut(s4, p), c[0].x), v_diffuse.a);
}
