/*
 * Composes the title, address and row page of a help video from its number. The number picks the
 * localised texts, and the service's address comes from the settings. The row page is built on the
 * address and does without a link when there is none.
 */
#include "Classes/shell/HelpVideos.h"

#include "Classes/context/KVServiceSettings.h"
#include "Classes/entities/KVUtils.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Log.h"

std::string HelpVideos::title(int n) {
    return fnd::Bundle::main().localizedString("vhlp" + std::to_string(n) + "Hdr");
}

std::optional<std::string> HelpVideos::address(int n) {
    using Key = KVServiceSettings::Key;
    const std::string base = KVServiceSettings::value(Key::HelpVideoUrl);
    // The setting is checked at each call, so every row page built without a valid one logs the
    // message again.
    if (!KVServiceSettings::isValidAddress(base)) {
        fnd::logMessage("The help videos have no address: the setting \"" +
                        std::string(KVServiceSettings::name(Key::HelpVideoUrl)) +
                        "\" is missing or no https address.");
        return std::nullopt;
    }
    const std::string id = fnd::Bundle::main().localizedString("vhlp" + std::to_string(n) + "Id");
    // The slash is added here, so the setting is expected without one at its end.
    return base + "/" + KVUtils::stringByAddingPercentEscapesForUrl(id);
}

std::string HelpVideos::page(int n) {
    const std::string mark =
        "<span style=\"display:block;width:50px;height:50px;line-height:50px;text-align:center;"
        "font-size:28px;color:#c00;\">&#9654;</span>";
    const auto url = address(n);
    // Without an address the bare play mark is shown, so the row looks the same but can't be
    // followed.
    const std::string body =
        url ? "<a id=\"yt\" href=\"" + *url + "\" style=\"text-decoration:none;\">" + mark + "</a>"
            : mark;
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
           "<body style=\"margin:0;background:transparent;\">" +
           body + "</body></html>";
}
