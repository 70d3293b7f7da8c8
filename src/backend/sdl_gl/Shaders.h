// Shaders: GLSL ES 3.00 sources of every pass. Attribute locations are fixed (GlLayout in GlUtil.h) so
// one vertex array per mesh serves the lit and the shadow programs.
#pragma once

namespace Shaders {

// Lit meshes: instanced (model and material per instance) or the merged dynamic stream (world
// space, colour and emission per vertex, model constant identity).
inline constexpr const char* MeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;
layout(location = 10) in vec4 iTexST;
layout(location = 11) in vec4 iParams;
layout(location = 12) in vec4 aEmission;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalBias;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec3 vEmission;
out vec4 vParams;
out vec4 vShadowPos;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 wp = model * vec4(aPos, 1.0);
    mat3 m = mat3(model);
    // Cofactor matrix: normals stay perpendicular under non-uniform scale.
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float det = dot(m[0], cross(m[1], m[2]));
    vec3 n = normalize(cof * aNormal) * (det < 0.0 ? -1.0 : 1.0);
    vWorldPos = wp.xyz;
    vNormal = n;
    vUV = aUV * iTexST.xy + iTexST.zw;
    vColor = aColor * iColor;
    vEmission = iEmission.rgb + aEmission.rgb;
    vParams = iParams;
    vShadowPos = uLightViewProj * vec4(wp.xyz + n * uNormalBias, 1.0);
    gl_Position = uViewProj * wp;
}
)";

// Shades lit and unlit meshes. vParams holds smoothness, rim strength, pattern strength and flags,
// rounded to an integer: bit 1 skips lighting, bit 2 skips received shadows. Wrapped diffuse
// reaches zero at ndl -0.3 and is about 0.23 at 0. The shoulder maps 1.0 to about 0.93; fog is
// mixed in afterwards, so its colour is not compressed. With fog from 10 to 30, distance 20 gives
// an even mix. Additive output has alpha 0, so premultiplied blending leaves the destination
// undimmed.
inline constexpr const char* MeshFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec3 vEmission;
in vec4 vParams;
in vec4 vShadowPos;
uniform vec3 uLightDir;   // the way the light travels
uniform vec3 uLightColor; // colour × intensity
uniform float uShadowStrength;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec3 uFog;        // start, end, on
uniform vec3 uFogColor;
uniform int uTexture;     // TextureKind
uniform int uBlend;       // 0 opaque, 1 alpha, 2 additive
out vec4 fragColor;

float Band(float x, float width) {
    float s = abs(fract(x) - 0.5) * 2.0; // 0 mid-period, 1 at its ends
    float w = max(fwidth(x) * 2.0, 1e-4);
    return 1.0 - smoothstep(width - w, width + w, s);
}

float Pattern(vec2 uv) {
    if (uTexture == 1) return Band(uv.y, 0.5);                  // stripes
    if (uTexture == 2) {                                        // checker
        vec2 c = floor(uv * 2.0);
        return mod(c.x + c.y, 2.0);
    }
    if (uTexture == 3) {                                        // dots
        vec2 f = fract(uv * 4.0) - 0.5;
        float d = length(f);
        float w = max(fwidth(d), 1e-4);
        return 1.0 - smoothstep(0.22 - w, 0.22 + w, d);
    }
    if (uTexture == 4) {                                        // grid
        vec2 f = abs(fract(uv * 4.0) - 0.5);
        float d = 0.5 - max(f.x, f.y);
        float w = max(fwidth(d), 1e-4);
        return 1.0 - smoothstep(0.03 - w, 0.03 + w, d);
    }
    return 0.0;
}

float ShadowFactor() {
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    // 3 × 3 taps of the hardware 2 × 2 comparison: a soft edge about four texels wide.
    float s = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            s += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel * 1.5, p.z));
    return s / 9.0;
}

void main() {
    vec4 albedo = vColor;
    if (uTexture != 0) albedo.rgb *= 1.0 + vParams.z * Pattern(vUV);
    int flags = int(vParams.w + 0.5);
    vec3 color;
    if ((flags & 1) != 0) {
        color = albedo.rgb;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 l = -uLightDir;
        vec3 v = normalize(uCameraPos - vWorldPos);
        float ndl = dot(n, l);
        float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0); // wrapped: soft terminator
        float shadow = 1.0;
        if (uShadows != 0 && (flags & 2) == 0) shadow = mix(1.0, ShadowFactor(), uShadowStrength);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        float smoothness = vParams.x;
        vec3 h = normalize(l + v);
        float specular = pow(max(dot(n, h), 0.0), mix(6.0, 90.0, smoothness)) * smoothness * smoothness;
        specular *= smoothstep(-0.1, 0.2, ndl);
        float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0) * vParams.y;
        color = albedo.rgb * (ambient + uLightColor * diffuse * shadow) + uLightColor * specular * shadow * 0.7 +
                rim * mix(uAmbientSky, vec3(1.0), 0.5) * 0.6;
    }
    color += vEmission;
    // Soft shoulder above 0.8: bright pastels keep their hue instead of clipping to white.
    vec3 over = max(color - 0.8, 0.0);
    color = min(color, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
    if (uFog.z > 0.5) {
        float d = length(uCameraPos - vWorldPos);
        float f = clamp((uFog.y - d) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
        color = mix(uFogColor, color, f);
    }
    float alpha = uBlend == 0 ? 1.0 : clamp(albedo.a, 0.0, 1.0);
    fragColor = uBlend == 2 ? vec4(color * alpha, 0.0) : vec4(color * alpha, alpha); // premultiplied
}
)";

// Uses the same position and model locations as MeshVertex, and the same uLightViewProj, because
// the lit pass compares its depth with what is stored here; a different transform would misplace
// the shadows. The normal bias is applied only on the receiving side, in MeshVertex, so casters
// are drawn at their true positions.
inline constexpr const char* ShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0));
}
)";

// Writes no colour: the pass needs only depth, which the rasteriser takes from gl_Position. The
// empty stage is still required, since a GL ES 3 program does not draw without a fragment shader.
inline constexpr const char* ShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Gradient sky on a full-screen triangle, with a soft glow around the sun.
inline constexpr const char* SkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel at the far plane, divides by w and subtracts the camera position to get a
// view direction. Its y picks the gradient: 0 is the horizon, and 0.25 raised to 0.6 is already
// about 0.44 of the way to uTop. Negating t below the horizon keeps the base of pow non-negative.
// uSunDir must have unit length for the glow to peak at a quarter of uSunColor; it points the
// opposite way to MeshFragment's uLightDir. The dither shifts a channel by at most half an 8-bit
// step.
inline constexpr const char* SkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDir; // towards the sun
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float t = dir.y;
    vec3 c = t >= 0.0 ? mix(uHorizon, uTop, pow(t, 0.6)) : mix(uHorizon, uBottom, pow(-t, 0.6));
    c += uSunColor * pow(max(dot(dir, uSunDir), 0.0), 48.0) * 0.25;
    // Dither: no bands in the long soft gradient.
    float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
    fragColor = vec4(c + (n - 0.5) / 255.0, 1.0);
}
)";

// Positions are already in world space, so there is no model matrix. Locations 0 and 3 carry
// position and colour, as they do in MeshVertex.
inline constexpr const char* LineVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Follows MeshFragment's uBlend values and premultiplied output, without tone shoulder or fog, so
// line colours stay as given. Red 1.0 with alpha 0.5 is written as 0.5 red, with alpha 0.5 when
// alpha-blended and 0 when additive; opaque lines ignore the vertex alpha.
inline constexpr const char* LineFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
uniform int uBlend;
out vec4 fragColor;
void main() {
    float a = uBlend == 0 ? 1.0 : clamp(vColor.a, 0.0, 1.0);
    fragColor = vec4(vColor.rgb * a, uBlend == 2 ? 0.0 : a);
}
)";

// Textured quads: world space (uMatrix = view-projection) or screen pixels (uMatrix maps pixels
// to clip space). Textures are premultiplied; colours straight. Each vertex samples the image
// texture, white or the glyph atlas (TexelSource: kind, distance-field edge, value per raster pixel).
inline constexpr const char* QuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aSource;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUV;
out vec4 vColor;
flat out vec3 vSource;
void main() {
    vUV = aUV;
    vColor = aColor;
    vSource = aSource;
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

inline constexpr const char* QuadFragment = R"(#version 300 es
precision mediump float;
in vec2 vUV;
in vec4 vColor;
flat in vec3 vSource;
uniform sampler2D uTexture;
uniform sampler2D uGlyphs;
uniform int uAdditive;
uniform float uAlphaClip;
out vec4 fragColor;
void main() {
    // Both sampled and the derivative taken outside any branch, where it is defined.
    vec4 t = texture(uTexture, vUV);
    float d = (texture(uGlyphs, vUV).r - vSource.y) / max(vSource.z, 1e-6);
    float w = fwidth(d);
    if (vSource.x > 1.5) { // distance field: one screen pixel of anti-aliasing at any scale
        t = vec4(clamp(d / max(w, 1e-4) + 0.5, 0.0, 1.0));
    } else if (vSource.x > 0.5) {
        t = vec4(1.0);
    }
    vec4 c = t * vec4(vColor.rgb * vColor.a, vColor.a);
    if (c.a < uAlphaClip) discard;
    if (uAdditive != 0) c.a = 0.0;
    fragColor = c;
}
)";

} // namespace Shaders
