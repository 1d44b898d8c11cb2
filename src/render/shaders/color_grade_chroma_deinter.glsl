// Line-doubled luma ("color_grade_deinter") with the chroma key's alpha
// ("color_grade_chromakey").
uniform sampler2D s0;  // Y
uniform sampler2D s1;  // U
uniform sampler2D s2;  // V
uniform sampler3D s3;
uniform sampler3D s4;
out vec4 o_color;
vec3 Lut(sampler3D cube, vec3 p) { return texture(cube, p * (31.0 / 32.0) + 1.0 / 64.0).rgb; }
float FieldLuma(vec2 uv) {
  float row = uv.y * c[1].x - 0.5;
  float first = floor((row - c[2].x) * 0.5) * 2.0 + c[2].x;
  float w = clamp((row - first) * 0.5, 0.0, 1.0);
  float a = texture(s0, vec2(uv.x, (first + 0.5) * c[1].y)).r;
  float b = texture(s0, vec2(uv.x, (first + 2.5) * c[1].y)).r;
  return mix(a, b, w);
}
float KeyAlpha(float u, float v) {
  float m = abs((u - c[4].x) + (v - c[4].y)) * 0.5;
  if (c[3].z == 0.0 || m >= c[3].x) return 1.0;
  float f = m * c[3].y;
  return f * f;
}
void main() {
  float u = texture(s1, v_tex1).r, v = texture(s2, v_tex2).r;
  vec3 p = vec3(v, u, FieldLuma(v_tex0));
  o_color = vec4(mix(Lut(s3, p), Lut(s4, p), c[0].x), v_diffuse.a * KeyAlpha(u, v));
}
