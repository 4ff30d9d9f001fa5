// The black hole over the captured frame: a dark event horizon, the frame bent around it as
// a gravitational lens would (an Einstein ring and the mirrored image inside it), a thin photon
// ring and a turning accretion glow, brighter on the side that comes toward the viewer.
// blackHoleX/blackHoleY are the hole's place in texture coordinates and may lie far outside
// [0, 1]; apply mixes the effect in (0: the frame unchanged). Sizes are in window pixels for a
// 480 pixel tall window and scale with the window.
#ifdef GL_ES
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#endif

varying vec2 vTexCoord;
uniform sampler2D uImage0;
uniform float uTime;
uniform vec2 uResolution;
uniform float blackHoleX;
uniform float blackHoleY;
uniform float apply;

const float HORIZON = 26.0;   // event horizon radius
const float EINSTEIN = 58.0;  // radius of the Einstein ring
const float REACH = 220.0;    // no bending and no glow beyond this distance
const float TAU = 6.2831853;

void main() {
    vec3 plain = texture2D(uImage0, vTexCoord).rgb;
    float amount = clamp(apply, 0.0, 1.0);
    // Clamped before scaling to pixels: far-off holes would overflow mediump.
    vec2 offsetUv = clamp(vTexCoord - vec2(blackHoleX, blackHoleY), -2.0, 2.0);
    float scale = clamp(min(uResolution.x, uResolution.y) / 480.0, 0.5, 4.0);
    vec2 offset = offsetUv * uResolution / scale;  // pixels of the 480 pixel window
    if (amount <= 0.0 || abs(offset.x) >= REACH || abs(offset.y) >= REACH) {
        gl_FragColor = vec4(plain, 1.0);
        return;
    }
    float r = length(offset);
    if (r >= REACH) {
        gl_FragColor = vec4(plain, 1.0);
        return;
    }
    float horizon = smoothstep(HORIZON - 1.0, HORIZON + 1.5, r);
    vec3 lensed = vec3(0.0);
    if (r > HORIZON - 1.0) {
        // Thin lens: the light seen at r comes from r - E^2 / r (the far side inside the ring),
        // faded out toward the reach so the picture joins the plain frame without a seam.
        float fade = 1.0 - smoothstep(0.4 * REACH, REACH, r);
        float bend = EINSTEIN * EINSTEIN / (r * r) * fade;
        vec2 source = offset * (1.0 - bend) * scale / uResolution;
        vec2 uv = clamp(vec2(blackHoleX, blackHoleY) + source, 0.0, 1.0);
        lensed = texture2D(uImage0, uv).rgb;
        // Light climbing out of the well reaches us dimmer and redder.
        float climb = smoothstep(HORIZON, 2.6 * HORIZON, r);
        lensed *= mix(vec3(0.25, 0.18, 0.14), vec3(1.0), climb);

        float t = mod(uTime, 100.0 * TAU);
        float angle = atan(offset.y, offset.x);
        float photon = exp(-pow((r - 1.5 * HORIZON) / 2.0, 2.0));
        float band = exp(-pow((r - 2.1 * HORIZON) / (0.55 * HORIZON), 2.0));
        float swirl = 0.65 + 0.35 * sin(3.0 * angle - 2.0 * t + 0.15 * r);
        float beaming = 0.6 + 0.4 * cos(angle - 0.3 * t);
        vec3 glow = vec3(1.0, 0.62, 0.28) * band * swirl * beaming * 0.9 + vec3(1.0, 0.9, 0.75) * photon * 0.8;
        lensed += glow * fade;
    }
    vec3 colour = lensed * horizon;
    gl_FragColor = vec4(mix(plain, colour, amount), 1.0);
}
