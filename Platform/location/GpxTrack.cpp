/*
 * Turns the text of a GPX file into one list of timed points with speeds, or into a fault that
 * tells the reason and, where known, the line. The text passes a size check, becomes a libxml2
 * tree, and has its root checked before the tracks are walked and each track point is read on its
 * own. Points of all tracks and segments join the same list in file order, and their times may not
 * fall. Speeds need neighbours, so they are filled in last. The first fault ends the reading, and
 * no partial track is returned.
 */
#include "Platform/location/GpxTrack.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "Platform/foundation/DeviceFile.h"
#include "Platform/foundation/IsoTime.h"

namespace loc {
namespace {

struct GpxDocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct GpxCtxtFree {
    void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};
// Strings that libxml2 returns as copies belong to the caller and must go back through xmlFree.
struct GpxStringFree {
    void operator()(xmlChar* s) const { xmlFree(s); }
};
using GpxString = std::unique_ptr<xmlChar, GpxStringFree>;

bool gpxNamed(const xmlNode* n, const char* name) {
    return n->type == XML_ELEMENT_NODE &&
           std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

// Collects the text of the node and everything nested in it; a null result becomes an empty
// string.
std::string gpxText(const xmlNode* n) {
    GpxString content(xmlNodeGetContent(n));
    return content ? std::string(reinterpret_cast<const char*>(content.get())) : std::string();
}

// Accepts a text only if all of it is one number, apart from white space around it: " 12.5 " gives
// 12.5, while "12m" and an empty text give nullopt.
std::optional<double> gpxNumber(const std::string& text) {
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r') ++begin;
    if (*begin == '\0') return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    // strtod also reads "nan" and "inf", which would slip through later range checks or spoil the
    // distances.
    if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A missing attribute and one that is no number give the same nullopt.
std::optional<double> gpxAttribute(const xmlNode* n, const char* name) {
    GpxString value(xmlGetProp(n, reinterpret_cast<const xmlChar*>(name)));
    if (!value) return std::nullopt;
    return gpxNumber(reinterpret_cast<const char*>(value.get()));
}

// An XML Schema dateTime: "2026-03-01T07:00:00Z", with optional fractions of a second and a
// zone as "Z" or "+01:00"; without a zone the time is taken as UTC.
std::optional<fnd::AbsTime> gpxTime(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    // The cast matters because isspace is undefined for negative char values, which bytes of UTF-8
    // text can be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.erase(0, 1);
    return fnd::IsoTime::parse(text, fnd::IsoTime::Unzoned::Utc);
}

// The haversine formula on a sphere: two points 0.001 degrees of latitude apart on one meridian
// are about 111.2 m from each other.
double gpxMeters(const GpxTrack::Point& a, const GpxTrack::Point& b) {
    constexpr double kEarthRadius = 6371000.0, kRad = M_PI / 180;
    const double dLat = (b.latitude - a.latitude) * kRad, dLon = (b.longitude - a.longitude) * kRad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(a.latitude * kRad) * std::cos(b.latitude * kRad) *
                         std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift the root just above 1 for opposite points, where asin would give NaN.
    return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

bool gpxKnownNamespace(const xmlNode* root) {
    if (root->ns == nullptr || root->ns->href == nullptr) return true;
    const auto* href = reinterpret_cast<const char*>(root->ns->href);
    return std::strcmp(href, "http://www.topografix.com/GPX/1/1") == 0 ||
           std::strcmp(href, "http://www.topografix.com/GPX/1/0") == 0;
}

using GpxFault = GpxTrack::Fault;

// Reads one track point; nullopt with `fault` set when it is faulty, nullopt alone when untimed.
std::optional<GpxTrack::Point> gpxPoint(const xmlNode* pt, std::optional<GpxFault>& fault) {
    const int line = static_cast<int>(xmlGetLineNo(pt));
    const auto lat = gpxAttribute(pt, "lat"), lon = gpxAttribute(pt, "lon");
    // The limits themselves are allowed, so the poles and both 180 degree meridians pass.
    if (!lat || !lon || *lat < -90 || *lat > 90 || *lon < -180 || *lon > 180) {
        fault = GpxFault{line,
                         "a track point needs \"lat\" from -90 to 90 and \"lon\" from -180 to 180"};
        return std::nullopt;
    }
    GpxTrack::Point p;
    p.latitude = *lat;
    p.longitude = *lon;
    p.horizontalAccuracy = GpxTrack::kDefaultHorizontalAccuracy;
    p.verticalAccuracy = -1;
    bool timed = false;
    std::optional<double> vdop;
    for (const xmlNode* c = pt->children; c; c = c->next) {
        // The white space between elements appears as text nodes in the tree.
        if (c->type != XML_ELEMENT_NODE) continue;
        const std::string text = gpxText(c);
        const int at = static_cast<int>(xmlGetLineNo(c));
        if (gpxNamed(c, "time")) {
            const auto t = gpxTime(text);
            if (!t) {
                fault = GpxFault{at, "\"" + text + "\" is no time such as 2026-03-01T07:00:00Z"};
                return std::nullopt;
            }
            p.time = *t;
            timed = true;
        } else if (gpxNamed(c, "ele") || gpxNamed(c, "hdop") || gpxNamed(c, "vdop")) {
            const auto v = gpxNumber(text);
            // An elevation may be zero or negative, as below sea level, but an accuracy must be
            // above zero.
            if (!v || (!gpxNamed(c, "ele") && *v <= 0)) {
                fault = GpxFault{at, "\"" + text + "\" is no valid <" +
                                         reinterpret_cast<const char*>(c->name) + ">"};
                return std::nullopt;
            }
            if (gpxNamed(c, "ele")) {
                p.altitude = *v;
                if (!vdop) p.verticalAccuracy = GpxTrack::kDefaultVerticalAccuracy;
            } else if (gpxNamed(c, "hdop")) {
                p.horizontalAccuracy = *v;
            } else {
                vdop = v;
            }
        }
    }
    if (vdop) p.verticalAccuracy = *vdop;
    // Checked last, so an untimed point with a bad coordinate or number still refuses the whole
    // file instead of being left out.
    if (!timed) return std::nullopt;
    return p;
}

}  // namespace

std::string GpxTrack::Fault::describe() const {
    return line > 0 ? "line " + std::to_string(line) + ": " + message : message;
}

// Adds up the stretches between neighbours in the list, so the gap between two segments or tracks
// counts too. With fewer than two points the sum is 0.
double GpxTrack::length() const {
    double total = 0;
    for (std::size_t i = 1; i < points.size(); ++i) total += gpxMeters(points[i - 1], points[i]);
    return total;
}

std::variant<GpxTrack, GpxTrack::Fault> GpxTrack::parse(const std::string& text) {
    // Comes before any parsing, so an oversized text never reaches libxml2.
    if (auto refusal = fnd::DeviceFile::tooLarge(text.size())) return Fault{0, *refusal};
    std::unique_ptr<xmlParserCtxt, GpxCtxtFree> ctxt(xmlNewParserCtxt());
    if (!ctxt) return Fault{0, "the file could not be read"};
    // No network, no entity substitution, no DTD loaded or checked, errors kept to ourselves.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    // The tree is owned apart from the context; the context must stay alive because the error
    // below is read from it.
    std::unique_ptr<xmlDoc, GpxDocFree> doc(xmlCtxtReadMemory(
        ctxt.get(), text.data(), static_cast<int>(text.size()), "track.gpx", nullptr, options));
    if (!doc) {
        // Printing is switched off by the options, so the reason has to be fetched here. libxml2
        // ends its messages with a line break, which is trimmed to fit the sentence.
        const xmlError* e = xmlCtxtGetLastError(ctxt.get());
        std::string why = e && e->message ? e->message : "not XML";
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
        return Fault{e ? e->line : 0, "not a well-formed XML file (" + why + ")"};
    }
    // A GPX file needs none; a DOCTYPE could only name entities and outside files.
    if (doc->intSubset || doc->extSubset) return Fault{0, "a GPX file has no DOCTYPE"};
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root || !gpxNamed(root, "gpx") || !gpxKnownNamespace(root))
        return Fault{root ? static_cast<int>(xmlGetLineNo(root)) : 0, "not a GPX file"};

    GpxTrack track;
    for (const xmlNode* n = root->children; n; n = n->next) {
        // The first source to give a non-empty name keeps it: a track's own name counts only while
        // none has been found. Within one metadata element the last name wins.
        if (gpxNamed(n, "metadata") && track.name.empty()) {
            for (const xmlNode* c = n->children; c; c = c->next)
                if (gpxNamed(c, "name")) track.name = gpxText(c);
        }
        if (!gpxNamed(n, "trk")) continue;
        for (const xmlNode* seg = n->children; seg; seg = seg->next) {
            if (gpxNamed(seg, "name") && track.name.empty()) track.name = gpxText(seg);
            if (!gpxNamed(seg, "trkseg")) continue;
            for (const xmlNode* pt = seg->children; pt; pt = pt->next) {
                if (!gpxNamed(pt, "trkpt")) continue;
                std::optional<Fault> fault;
                auto p = gpxPoint(pt, fault);
                // Must come before the test of the point, since a faulty point is nullopt as well
                // and would otherwise be skipped as untimed.
                if (fault) return *fault;
                if (!p) continue;
                // Equal times pass. The comparison is with the last point kept, even when that one
                // lies in an earlier segment or track.
                if (!track.points.empty() && p->time < track.points.back().time)
                    return Fault{static_cast<int>(xmlGetLineNo(pt)),
                                 "the time goes back from the point before"};
                track.points.push_back(*p);
            }
        }
    }
    if (track.points.empty()) return Fault{0, "the file holds no track point with a time"};
    // Each point's speed over the stretch from the point before (the first: to the next).
    auto& pts = track.points;
    // Point 0 uses the pair 0 and 1, point 1 the same pair, point 2 the pair 1 and 2. A stretch of
    // 30 m in 10 s gives 3 m/s. A lone point is paired with itself, so its time difference is 0.
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const std::size_t a = i == 0 ? 0 : i - 1,
                          b = i == 0 ? std::min<std::size_t>(1, pts.size() - 1) : i;
        const double dt = pts[b].time - pts[a].time;
        // Points with equal times get speed 0 instead of a division by zero.
        pts[i].speed = dt > 0 ? gpxMeters(pts[a], pts[b]) / dt : 0;
    }
    return track;
}

}  // namespace loc
