/*
 * Paints a fixed set of shapes into one shared bitmap and hands them out as named sprites. Entries
 * describes each shape as layers of signed distance functions, Paint turns the distances into
 * antialiased pixels, and Instance packs the cells and records where each landed. All of this
 * happens once, on the first call that reaches Instance; later calls only look up the result.
 * Names are matched without regard to case.
 */
#include "platform/render/GeneratedSprites.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <string>

namespace {

using Sdf = std::function<float(glm::vec2)>; // signed distance in cell units (cell spans -1..1)

// ---- distance functions ----

float Circle(glm::vec2 p, float r) {
    return glm::length(p) - r;
}

// `half` is the full half size, rounding included: the box is shrunk by r, measured, then grown
// back. With half 0.99 and r 0.8, the point (1.09, 0) gives q.x = 0.9 and a distance of 0.1.
float RoundBox(glm::vec2 p, glm::vec2 half, float r) {
    glm::vec2 q = glm::abs(p) - half + r;
    return glm::length(glm::max(q, 0.f)) + std::min(std::max(q.x, q.y), 0.f) - r;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    glm::vec2 pa = p - a, ba = b - a;
    // Clamping h holds the nearest point between the ends, which makes the caps round. The two
    // ends must differ, or this divides by zero.
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
    return glm::length(pa - ba * h) - r;
}

// Exact distance to a closed polygon (negative inside).
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    // Works on squared distances and takes one root at the end. The sign flips for each edge that
    // a horizontal ray from p crosses, so an odd count means inside and either winding works. The
    // list must not be empty, and neighbouring points must differ.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        glm::vec2 e = v[j] - v[i], w = p - v[i];
        glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

std::vector<glm::vec2> StarPoints(int n, float outer, float inner) {
    std::vector<glm::vec2> v;
    for (int i = 0; i < 2 * n; ++i) {
        // Starts at the top and steps by pi / n, with outer and inner points in turn: five points
        // give ten corners 36 degrees apart.
        float a = 3.14159265f * (0.5f + static_cast<float>(i) / static_cast<float>(n));
        float r = i % 2 ? inner : outer;
        v.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return v;
}

// ---- painting ----

struct Layer {
    // Layers are painted in list order, each over the ones before it.
    Sdf sdf;
    glm::vec4 color{1.f};
};

// The table in Entries fills these fields by position, so their order must not change without
// changing every row.
struct Entry {
    const char* name;
    int w, h;
    glm::vec4 border;
    std::vector<Layer> layers;
    bool soft = false;      // radial falloff instead of a hard edge
    float cornerRadius = 0; // rounded rectangles: the corner radius in pixels
};

std::vector<Entry> Entries() {
    const glm::vec4 white(1.f);
    const glm::vec4 gold(1.f, 0.78f, 0.18f, 1.f), goldDark(0.86f, 0.55f, 0.08f, 1.f),
        goldLight(1.f, 0.9f, 0.45f, 1.f);
    const glm::vec4 gem(0.35f, 0.85f, 1.f, 1.f), gemDark(0.15f, 0.55f, 0.9f, 1.f),
        gemLight(0.8f, 0.97f, 1.f, 1.f);
    // The outline of the Gem, narrow at the bottom since y points up. The lambdas capture this and
    // the hand by value because they outlive the function.
    auto diamond =
        std::vector<glm::vec2>{{0, -0.9f}, {0.85f, 0.2f}, {0.5f, 0.7f}, {-0.5f, 0.7f}, {-0.85f, 0.2f}};
    auto hand = std::vector<glm::vec2>{{-0.3f, -0.9f}, {0.45f, -0.9f},  {0.6f, -0.35f},  {0.6f, 0.15f},
                                       {0.35f, 0.2f},  {0.1f, 0.15f},   {-0.12f, 0.2f},  {-0.12f, 0.85f},
                                       {-0.3f, 0.95f}, {-0.48f, 0.85f}, {-0.48f, -0.1f}, {-0.7f, -0.25f},
                                       {-0.6f, -0.45f}};
    return {
        {"White", 8, 8, {0, 0, 0, 0}, {{[](glm::vec2) { return -1.f; }, white}}},
        {"Circle", 256, 256, {0, 0, 0, 0}, {{[](glm::vec2 p) { return Circle(p, 0.99f); }, white}}},
        {"SoftCircle", 64, 64, {0, 0, 0, 0}, {{[](glm::vec2 p) { return Circle(p, 1.f); }, white}}, true},
        {"Ring",
         128,
         128,
         {0, 0, 0, 0},
         {{[](glm::vec2 p) { return std::abs(Circle(p, 0.86f)) - 0.1f; }, white}}},
        // Sliced: the border covers the corner (radius 64 px of 80), so corners keep their shape.
        {"RoundedRect",
         160,
         160,
         {66, 66, 66, 66},
         {{[](glm::vec2 p) {
               // The corner radius in cell units times half the cell width gives pixels: 0.8 * 80
               // = 64, the cornerRadius given below. The two must be changed together.
               return RoundBox(p, {0.99f, 0.99f}, 0.8f);
           },
           white}},
         false,
         64},
        {"RoundedRectSmall",
         48,
         48,
         {18, 18, 18, 18},
         {{[](glm::vec2 p) {
               // Here 0.7 * 24 = 16.8 pixels. The shape is also inset by 0.96 pixels, so the
               // corner ends at 17.76, just inside the 18 pixel border.
               return RoundBox(p, {0.96f, 0.96f}, 0.7f);
           },
           white}},
         false,
         16.8f},
        {"Star",
         128,
         128,
         {0, 0, 0, 0},
         {{[](glm::vec2 p) { return Polygon(p, StarPoints(5, 0.95f, 0.42f)) - 0.03f; }, white}}},
        {"Diamond",
         96,
         96,
         {0, 0, 0, 0},
         {{[](glm::vec2 p) {
               return Polygon(p, {{0, -0.95f}, {0.7f, 0}, {0, 0.95f}, {-0.7f, 0}});
           },
           white}}},
        {"Triangle",
         96,
         96,
         {0, 0, 0, 0},
         {{[](glm::vec2 p) {
               // Subtracting a constant grows the shape by that much and rounds its corners. The
               // points stay far enough from the cell's edge to leave room for it.
               return Polygon(p, {{-0.85f, -0.7f}, {0.85f, -0.7f}, {0, 0.8f}}) - 0.08f;
           },
           white}}},
        {"Heart",
         96,
         96,
         {0, 0, 0, 0},
         {{[](glm::vec2 p) {
               // The smaller of two distances is the union of their shapes, here two lobes and the
               // pointed body beneath them.
               float lobes = std::min(Circle(p - glm::vec2(-0.42f, 0.3f), 0.48f),
                                      Circle(p - glm::vec2(0.42f, 0.3f), 0.48f));
               return std::min(lobes, Polygon(p, {{-0.86f, 0.18f}, {0, -0.9f}, {0.86f, 0.18f}, {0, 0.4f}}));
           },
           white}}},
        {"Check",
         96,
         96,
         {0, 0, 0, 0},
         {{[](glm::vec2 p) {
               return std::min(Segment(p, {-0.7f, 0.05f}, {-0.2f, -0.5f}, 0.16f),
                               Segment(p, {-0.2f, -0.5f}, {0.75f, 0.6f}, 0.16f));
           },
           white}}},
        {"Cross",
         96,
         96,
         {0, 0, 0, 0},
         {{[](glm::vec2 p) {
               return std::min(Segment(p, {-0.65f, -0.65f}, {0.65f, 0.65f}, 0.16f),
                               Segment(p, {-0.65f, 0.65f}, {0.65f, -0.65f}, 0.16f));
           },
           white}}},
        {"Plus",
         96,
         96,
         {0, 0, 0, 0},
         {{[](glm::vec2 p) {
               return std::min(Segment(p, {-0.75f, 0}, {0.75f, 0}, 0.18f),
                               Segment(p, {0, -0.75f}, {0, 0.75f}, 0.18f));
           },
           white}}},
        {"ArrowUp",
         96,
         96,
         {0, 0, 0, 0},
         {{[](glm::vec2 p) {
               return std::min(Polygon(p, {{-0.8f, 0.05f}, {0, 0.9f}, {0.8f, 0.05f}}) - 0.05f,
                               RoundBox(p - glm::vec2(0, -0.4f), {0.3f, 0.5f}, 0.08f));
           },
           white}}},
        {"Gear",
         128,
         128,
         {0, 0, 0, 0},
         {{[](glm::vec2 p) {
               float a = std::atan2(p.y, p.x);
               // Multiplying by 3 before clamping flattens the wave into eight teeth with steep
               // sides. The radius runs between 0.56 and 0.88, and the max with a negated circle
               // cuts the hole.
               float teeth = 0.72f + 0.16f * std::clamp(std::cos(a * 8.f) * 3.f, -1.f, 1.f);
               return std::max(glm::length(p) - teeth, -Circle(p, 0.3f));
           },
           white}}},
        {"Lock",
         96,
         96,
         {0, 0, 0, 0},
         {{[](glm::vec2 p) {
               float body = RoundBox(p - glm::vec2(0, -0.3f), {0.7f, 0.55f}, 0.15f);
               float shackle = std::abs(Circle(p - glm::vec2(0, 0.25f), 0.42f)) - 0.12f;
               // The larger of two distances is their intersection; this term is negative above y
               // = 0.2. The legs then carry the arch down into the body, whose top is at 0.25.
               shackle = std::max(shackle, -(p.y - 0.2f)); // upper half only
               float legs = std::min(Segment(p, {-0.42f, 0.25f}, {-0.42f, -0.1f}, 0.12f),
                                     Segment(p, {0.42f, 0.25f}, {0.42f, -0.1f}, 0.12f));
               float hole = Circle(p - glm::vec2(0, -0.3f), 0.14f);
               return std::max(std::min({body, shackle, legs}), -hole);
           },
           white}}},
        {"Hand", 128, 128, {0, 0, 0, 0}, {{[hand](glm::vec2 p) { return Polygon(p, hand) - 0.06f; }, white}}},
        {"Coin",
         128,
         128,
         {0, 0, 0, 0},
         {{[](glm::vec2 p) { return Circle(p, 0.95f); }, goldDark},
          {[](glm::vec2 p) { return Circle(p - glm::vec2(0, 0.06f), 0.84f); }, gold},
          {[](glm::vec2 p) { return std::abs(Circle(p - glm::vec2(0, 0.06f), 0.6f)) - 0.06f; }, goldDark},
          {[](glm::vec2 p) {
               // The highlight is the last layer, so it lies over both the face and the darker
               // ring.
               return Segment(p, {-0.35f, 0.5f}, {-0.1f, 0.62f}, 0.08f);
           },
           goldLight}}},
        {"Gem",
         128,
         128,
         {0, 0, 0, 0},
         {{[diamond](glm::vec2 p) { return Polygon(p, diamond); }, gemDark},
          {[](glm::vec2 p) {
               return Polygon(p, {{0, -0.75f}, {0.6f, 0.2f}, {0, 0.55f}, {-0.6f, 0.2f}});
           },
           gem},
          {[](glm::vec2 p) {
               return Polygon(p, {{-0.45f, 0.25f}, {-0.1f, 0.5f}, {-0.3f, 0.62f}});
           },
           gemLight}}},
    };
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, so each char goes through unsigned char first.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct AtlasData {
    std::shared_ptr<Bitmap> image = std::make_shared<Bitmap>(512, 1024, Bitmap::Format::Rgba8);
    // Keys are lower case. std::less<> lets find take a string_view directly, which Get relies on
    // to avoid building a string.
    std::map<std::string, std::shared_ptr<const AtlasSprite>, std::less<>> sprites;
    // Views into the string literals of Entries, which live as long as the program, so they stay
    // valid after the table itself is gone.
    std::vector<std::string_view> names;
};

void Paint(Bitmap& img, std::vector<uint8_t>& px, int x0, int y0, const Entry& e) {
    // Size of one pixel in cell units along the shorter side: 2 / 128 = 0.015625 for a 128 pixel
    // cell. It sets the width of the antialiased edge.
    const float pixel = 2.f / static_cast<float>(std::min(e.w, e.h));
    for (int y = 0; y < e.h; ++y)
        for (int x = 0; x < e.w; ++x) {
            // Cell coordinates -1..1 (y up: image rows run bottom to top).
            glm::vec2 p((static_cast<float>(x) + 0.5f) / static_cast<float>(e.w) * 2.f - 1.f,
                        (static_cast<float>(y) + 0.5f) / static_cast<float>(e.h) * 2.f - 1.f);
            glm::vec4 out(0.f); // premultiplied
            for (const Layer& l : e.layers) {
                float d = l.sdf(p);
                // A hard edge fades over one pixel and is half covered exactly on the outline. A
                // soft shape uses its depth instead: in SoftCircle the alpha is 1 at the centre,
                // about 0.35 halfway out and 0 at the rim.
                float a = e.soft ? std::pow(std::clamp(-d, 0.f, 1.f), 1.5f)
                                 : std::clamp(0.5f - d / pixel, 0.f, 1.f);
                a *= l.color.a;
                // Standard "over" blending with premultiplied colour: half coverage on an opaque
                // layer gives 0.5 + 1 * 0.5, still fully opaque. The pixels are stored
                // premultiplied too.
                out = glm::vec4(glm::vec3(l.color) * a, a) + out * (1.f - a);
            }
            size_t i = (static_cast<size_t>(y0 + y) * static_cast<size_t>(img.Width()) +
                        static_cast<size_t>(x0 + x)) *
                       4;
            for (int c = 0; c < 4; ++c)
                px[i + static_cast<size_t>(c)] =
                    static_cast<uint8_t>(std::lround(std::clamp(out[c], 0.f, 1.f) * 255.f));
        }
}

AtlasData& Instance() {
    static AtlasData atlas = [] {
        AtlasData a;
        std::vector<uint8_t>& px = a.image->Edit();
        const int pad = 2, size = a.image->Width(), height = a.image->Height();
        int x = pad, y = pad, rowH = 0;
        for (const Entry& e : Entries()) {
            // White, Circle, SoftCircle and Ring fill the first row and leave x at 466.
            // RoundedRect would need 466 + 160 + 2 = 628 of 512 pixels, so it starts a new row at
            // y = 2 + 256 + 2 = 260. The padding keeps filtering from picking up a neighbour.
            if (x + e.w + pad > size) { // shelf packing: next row
                x = pad;
                y += rowH + pad;
                rowH = 0;
            }
            // This entry and those after it are left out, so Get returns null for them.
            if (y + e.h + pad > height) {
                Log::Error("GeneratedSprites: atlas full at \"", e.name, "\"");
                break;
            }
            Paint(*a.image, px, x, y, e);
            auto s = std::make_shared<AtlasSprite>();
            s->name = e.name;
            s->image = a.image;
            const glm::vec4 inv(1.f / static_cast<float>(size), 1.f / static_cast<float>(height),
                                1.f / static_cast<float>(size), 1.f / static_cast<float>(height));
            // White at (2, 2) covers pixels 2 to 10 but is sampled from 4 to 8, while its stated
            // size stays 8 by 8.
            if (std::string_view(e.name) == "White") // sample the middle only: no filtered edge
                s->uvRect = glm::vec4(x + 2, y + 2, x + e.w - 2, y + e.h - 2) * inv;
            else
                s->uvRect = glm::vec4(x, y, x + e.w, y + e.h) * inv;
            s->size = {e.w, e.h};
            s->border = e.border;
            s->cornerRadius = e.cornerRadius;
            a.sprites.emplace(Lower(e.name), s);
            a.names.push_back(e.name);
            x += e.w + pad;
            rowH = std::max(rowH, e.h);
        }
        return a;
    }();
    return atlas;
}

} // namespace

namespace GeneratedSprites {

// Returns null for an unknown name, so callers must check. The warning appears once per spelling,
// since the name is remembered as it was passed in rather than in lower case.
std::shared_ptr<const AtlasSprite> Get(std::string_view name) {
    AtlasData& a = Instance();
    // Asked for per UI command each frame: lower-cased on the stack, no string made.
    char lower[64];
    const bool fits = name.size() <= sizeof lower;
    if (fits)
        for (size_t i = 0; i < name.size(); ++i)
            lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    // Empty, and so free of allocation, unless the name is longer than the 64 byte buffer.
    const std::string longName = fits ? std::string() : Lower(name);
    auto it = a.sprites.find(fits ? std::string_view(lower, name.size()) : std::string_view(longName));
    if (it != a.sprites.end()) return it->second;
    static std::map<std::string, bool, std::less<>> warned;
    if (!warned.count(name)) {
        warned.emplace(std::string(name), true);
        Log::Warning("GeneratedSprites: no sprite named \"", name, "\"");
    }
    return nullptr;
}

std::shared_ptr<const AtlasSprite> White() {
    // Looked up once and kept, so repeated calls skip the search.
    static std::shared_ptr<const AtlasSprite> w = Get("White");
    return w;
}

const std::shared_ptr<const Bitmap>& Atlas() {
    // The atlas holds a pointer to a writable Bitmap. The static stores the converted read-only
    // pointer, so the returned reference has something lasting to refer to.
    static std::shared_ptr<const Bitmap> img = Instance().image;
    return img;
}

std::vector<std::string_view> Names() {
    // In painting order and with their original capitals, unlike the lookup keys.
    return Instance().names;
}

} // namespace GeneratedSprites
