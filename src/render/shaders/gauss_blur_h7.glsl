// One horizontal pass of the 7-tap blur: weights c0 = (w3, w2, w1, w0) for
// the taps 3, 2, 1 and 0 steps away, c1.x = the step in texture units; taps
// stay inside the texture.
uniform sampler2D s0;
out vec4 o_color;
vec4 Tap(float k) { return texture(s0, clamp(v_tex0 + vec2(k * c[1].x, 0.0), 0.0, 1.0)); }
void main() {
  o_color = c[0].w * Tap(0.0) + c[0].z * (Tap(-1.0) + Tap(1.0)) + c[0].y * (Tap(-2.0) + Tap(2.0)) +
            c[0].x * (Tap(-3.0) + Tap(3.0));
}
