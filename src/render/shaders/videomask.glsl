// A video's luma as a mask: the Y plane brought from video range to 0..1,
// optionally inverted, as grey with the same value as alpha.
uniform sampler2D s0;  // Y plane
out vec4 o_color;
void main() {
  float l = (texture(s0, v_tex0).r - 0.0625) * 1.164384;
  float value = c[0].x > 0.5 ? 1.0 - l : l;
  o_color = vec4(vec3(value), value * v_diffuse.a);
}
