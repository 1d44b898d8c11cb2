// A light blur: the full-size picture (s0, t0) and its half-size blurred copy
// (s1, t1) mixed by c0.x.
uniform sampler2D s0;
uniform sampler2D s1;
out vec4 o_color;
void main() {
  o_color = mix(texture(s0, v_tex0), texture(s1, v_tex1), c[0].x);
}
