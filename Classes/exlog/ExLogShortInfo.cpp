/*
 * Builds the block in two steps: inputFor gathers an exercise's name, picture paths, clips and
 * muscles, and html turns that plain data into an HTML table. Between them the caller fills in
 * what inputFor leaves at its defaults: the window width, resource folder, time stamp and link
 * text. Picture cells are taken in order from the built-in pictures, the exercise's own and the
 * clips, up to three together.
 */
#include "Classes/exlog/ExLogShortInfo.h"

#include <cmath>
#include <cstdio>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/ExMvi.h"
#include "Classes/entities/ExPic.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/HtmlText.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/Muscle.h"
#include "Classes/exlib/ExVideoPlayer.h"
#include "Platform/foundation/FileSystem.h"

namespace {

// The picture spans two rows because the block's table has two: the muscles or name above, the
// details link below.
std::string shortInfoPicCell(const std::string& src) {
    return "<td rowspan=2 class=tdpic><img src='" + htmlEscaped(src) + "' class=expic></td>";
}

}  // namespace

ExLogShortInfo::Input ExLogShortInfo::inputFor(KVModel& kv, const Exercise& ex, bool showName) {
    Input in;
    in.idn = ex.idn;
    in.name = ex.name;
    in.showName = showName;
    in.videoPlayer = ExVideoPlayer::address();
    in.videoNote = ExVideoPlayer::notConfiguredMessage();
    for (const auto& pic : kv.exercises().exListPics(ex.idn))
        if (pic) in.custPicFiles.push_back(kv.exercises().exCustPicFile(ex.idn, pic->pic));
    for (const auto& mvi : kv.exercises().exListMvis(ex.idn))
        if (mvi) in.videos.push_back({mvi->mvi, mvi->clipId});
    std::vector<Muscle*> target, lvl0;
    ex.splitMusclesTarget(&target, &lvl0, nullptr);
    for (const Muscle* m : target)
        if (m) in.targetMuscles.push_back(m->nicOrName());
    for (const Muscle* m : lvl0)
        if (m) in.otherMuscles.push_back(m->nicOrName());
    return in;
}

std::string ExLogShortInfo::html(const Input& in) {
    std::string h;
    h.reserve(1024);
    h += "<table class=tblex cellpadding=0 cellspacing=0 width=" +
         std::to_string(static_cast<int>(std::trunc(in.windowWidth)) - 30) + "px><tr>";
    int m = 0;
    if (in.idn >= 1) {
        for (int k = 1; k <= 2; ++k) {
            const std::string file =
                "ex" + std::to_string(in.idn) + "_" + std::to_string(k) + ".jpg";
            if (!fnd::FileSystem::exists(in.pathRes + "/" + file)) continue;
            h += shortInfoPicCell(file);
            ++m;
        }
    }
    if (m <= 1) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%.0f", in.now);
        for (const auto& file : in.custPicFiles) {
            if (!fnd::FileSystem::exists(file)) continue;
            // `last` is read before the count goes up, so the loop ends after the third picture:
            // from 0 it adds up to three files, after one built-in picture up to two. A missing
            // file takes no place.
            const bool last = m >= 2;
            h += shortInfoPicCell(KVUtils::urlOfPath(file) + "?ignore=" + stamp);
            ++m;
            if (last) break;
        }
    }
    if (m <= 1 && !in.videoPlayer.empty()) {
        int added = 0;
        for (const auto& video : in.videos) {
            // At most two clips are added, and three cells in all: one picture and three clips
            // give the picture and two clips.
            if (m + added >= 3 || added >= 2) break;
            h += "<td rowspan=2 class=tdpic>" +
                 ExVideoPlayer::frameHtml(in.videoPlayer, video.mvi, video.clipId, 75, 75) +
                 "</td>";
            ++added;
        }
    }
    h += "<td class=tdexinfo width=100%>";
    if (in.showName) {
        h += "<b>" + htmlEscaped(in.name) + "</b>";
    } else {
        // Targets in bold, then the other primary muscles, one ", " between any two names.
        std::string names = "<b>";
        bool first = true;
        // `first` carries over from one list to the next: Chest as a target and Triceps after it
        // read as a bold Chest, a comma and Triceps, and an empty target list leaves no leading
        // comma.
        for (const auto* list : {&in.targetMuscles, &in.otherMuscles}) {
            for (const auto& name : *list) {
                if (!first) names += ", ";
                names += htmlEscaped(name);
                first = false;
            }
            if (list == &in.targetMuscles) names += "</b>";
        }
        h += names;
    }
    h += "</td></tr><tr><td class=tdexlink height=100% valign=top><a href='exinfo:" +
         std::to_string(in.idn) + "'>" + htmlEscaped(in.moreInfoText) + "</a>" +
         (in.videoPlayer.empty() && !in.videos.empty()
              ? "<div class=noplayer style='font-size:11px'>" + htmlEscaped(in.videoNote) + "</div>"
              : std::string()) +
         "</td></tr></table>";
    return h;
}
