// A picture through two per-channel ramps blended by the weight c0.x: each
// channel looks itself up in its own channel of the ramp.
uniform sampler2D s0;  // the picture
uniform sampler2D s1;  // ramp of the previous key frame (256 x 1)
uniform sampler2D s2;  // ramp of the next key frame
out vec4 o_color;
vec3 Ramp(sampler2D ramp, vec3 k) {
  vec3 x = k * (255.0 / 256.0) + 1.0 / 512.0;
  return vec3(texture(ramp, vec2(x.r, 0.5)).r, texture(ramp, vec2(x.g, 0.5)).g,
              texture(ramp, vec2(x.b, 0.5)).b);
}
void main() {
  vec4 t = texture(s0, v_tex0);
  vec3 k = t.rgb * v_diffuse.rgb;
  o_color = vec4(mix(Ramp(s1, k), Ramp(s2, k), c[0].x), t.a * v_diffuse.a);
}
