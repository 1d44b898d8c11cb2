// A mask over premultiplied content: the mask's brightest channel becomes
// the content's alpha; grey parts of the mask leave the content's colour
// alone, coloured parts tint it. s0 = mask layer (t0), s1 = content layer
// (t1); the result is straight colour.
uniform sampler2D s0;
uniform sampler2D s1;
out vec4 o_color;
void main() {
  vec4 mask = texture(s0, v_tex0);
  vec4 content = texture(s1, v_tex1);
  float g = (1.0 - abs(mask.r - mask.g)) * (1.0 - abs(mask.g - mask.b)) * (1.0 - abs(mask.b - mask.r));
  vec3 tint = g + (1.0 - g) * mask.rgb;
  float maskAlpha = max(mask.r, max(mask.g, mask.b));
  vec4 p = content * vec4(tint, maskAlpha);
  o_color = vec4(content.a > 0.0 ? p.rgb / content.a : vec3(0.0), p.a * v_diffuse.a);
}
