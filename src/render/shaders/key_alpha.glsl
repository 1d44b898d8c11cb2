// The chroma key's share of alpha for chroma (U, V): 1 at or beyond the
// tolerance c3.x from the key c4.xy (or with the key off, c3.z = 0), else
// the square of the distance over the tolerance (c3.y = 1 / tolerance).
float KeyAlpha(float u, float v) {
  float m = abs((u - c[4].x) + (v - c[4].y)) * 0.5;
  if (c[3].z == 0.0 || m >= c[3].x) return 1.0;
  float f = m * c[3].y;
  return f * f;
}
