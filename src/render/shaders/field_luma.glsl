// Luma of one field at UV, line-doubled: the two nearest lines of the field
// whose first line is c2.x, interpolated vertically. c1 = (plane height,
// 1 / height); s0 is the Y plane.
float FieldLuma(vec2 uv) {
  float row = uv.y * c[1].x - 0.5;
  float first = floor((row - c[2].x) * 0.5) * 2.0 + c[2].x;
  float w = clamp((row - first) * 0.5, 0.0, 1.0);
  float a = texture(s0, vec2(uv.x, (first + 0.5) * c[1].y)).r;
  float b = texture(s0, vec2(uv.x, (first + 2.5) * c[1].y)).r;
  return mix(a, b, w);
}
