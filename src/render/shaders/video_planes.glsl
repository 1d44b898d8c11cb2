// The inputs of the video shaders: the three planes and the cubes of the two
// key frames around the moment, which take (V, U, Y) to the display colour.
uniform sampler2D s0;  // Y
uniform sampler2D s1;  // U
uniform sampler2D s2;  // V
uniform sampler3D s3;  // cube of the previous key frame
uniform sampler3D s4;  // cube of the next key frame
out vec4 o_color;
#include "lut.glsl"
