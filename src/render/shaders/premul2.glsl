// The first layer times the second with the second's colour divided by its
// alpha.
uniform sampler2D s0;
uniform sampler2D s1;
out vec4 o_color;
void main() {
  vec4 m = texture(s1, v_tex1);
  m.rgb = m.a > 0.0 ? m.rgb / m.a : vec3(0.0);
  vec4 p = texture(s0, v_tex0) * m;
  o_color = vec4(p.rgb, p.a * v_diffuse.a);
}
