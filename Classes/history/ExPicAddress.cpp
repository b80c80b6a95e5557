/*
 * Turns an exercise id and a picture mode into the text of an image source. Modes 1 and 3 share
 * the search for a local file and the check that it exists, while mode 2 returns early without
 * looking at the disk.
 */
#include "Classes/history/ExPicAddress.h"

#include <cstdint>
#include <span>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/history/WkDayLogEnv.h"
#include "Classes/history/WkDayLogText.h"
#include "Platform/foundation/FileSystem.h"

std::string ExPicAddress::of(const WkDayLogEnv& env, int withPics, int idn) {
    if (withPics == 2) {
        if (idn <= 0 || env.vendorBaseUrl.empty()) return {};
        return env.vendorBaseUrl + WkDayLogText::f("/expics/%d_%dt.jpg", idn, 1);
    }
    if (withPics != 1 && withPics != 3) return {};
    std::string file;
    // Ids below 1 are custom exercises, whose pictures are found through the open user file; id 12
    // is a built-in one and gives "/ex12s.jpg" in the resource folder.
    if (idn < 1) {
        if (!env.kv || !env.kv->fileInfo()) return {};
        file = env.kv->exercises().exCustPicFileSml(idn, 1);
    } else {
        file = env.pathRes + WkDayLogText::f("/ex%ds.jpg", idn);
    }
    if (!fnd::FileSystem::exists(file)) return {};
    if (withPics == 1)
        return KVUtils::urlOfPath(file) +
               (idn < 1 ? WkDayLogText::f("?ignore=%.0f", env.now) : std::string());
    const auto bytes = fnd::FileSystem::readFile(file);
    if (!bytes || bytes->empty()) return {};
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    return "data:image/jpg;base64," +
           WsUtils::encodeBase64WithData(std::span(data, bytes->size())).value_or("");
}
