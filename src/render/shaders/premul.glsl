// The product of two layers, its colour divided by its alpha.
uniform sampler2D s0;
uniform sampler2D s1;
out vec4 o_color;
void main() {
  vec4 p = texture(s0, v_tex0) * texture(s1, v_tex1);
  o_color = vec4(p.a > 0.0 ? p.rgb / p.a : vec3(0.0), p.a * v_diffuse.a);
}
