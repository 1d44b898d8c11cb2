// A colour cube looked up at P (0 .. 1 per axis): the 32 steps' centres lie
// at p * 31/32 + 1/64.
vec3 Lut(sampler3D cube, vec3 p) { return texture(cube, p * (31.0 / 32.0) + 1.0 / 64.0).rgb; }
