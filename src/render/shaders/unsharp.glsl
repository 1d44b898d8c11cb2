// Unsharp masking: each channel moves away from its 3 x 3 binomial average
// by the amount c2.x, where it differs by at least the threshold c1.x.
// c0 = (1 / texture width, 1 / texture height).
uniform sampler2D s0;
out vec4 o_color;
vec4 At(float dx, float dy) { return texture(s0, v_tex0 + vec2(dx, dy) * c[0].xy); }
void main() {
  vec4 centre = At(0.0, 0.0);
  vec4 blur = (At(-1.0, -1.0) + At(1.0, -1.0) + At(-1.0, 1.0) + At(1.0, 1.0) +
               2.0 * (At(0.0, -1.0) + At(-1.0, 0.0) + At(1.0, 0.0) + At(0.0, 1.0)) + 4.0 * centre) / 16.0;
  vec3 d = centre.rgb - blur.rgb;
  vec3 sharpened = centre.rgb + c[2].x * d;
  o_color = vec4(mix(centre.rgb, sharpened, step(vec3(c[1].x), abs(d))), centre.a);
}
