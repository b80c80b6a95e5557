// The play list's tracks: its file, its changes and the library look-ups.
#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "Classes/timers/PlayList.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"
#include "Platform/media/MediaLibrary.h"

namespace {

// save() writes this word for a missing text; load() reads it back as ordinary text, which is why
// showItem() compares a name with it.
constexpr const char* kPlayListNull = "(null)";

// Empty pieces are kept and at least one piece comes back, so pieces[0] exists even for an empty
// text: "5|7|" gives "5", "7" and "".
std::vector<std::string> playListSplit(const std::string& text, char by) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(by, start);
        out.push_back(text.substr(start, at == std::string::npos ? at : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

template <class T>
T playListNumber(const std::string& text) {
    // Stays 0 when the text does not start with a number or the number does not fit; as an idn, 0
    // marks a broken track.
    T value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Line breaks and "~" would split the record when it is read again, so "A~B" is written as "A B".
std::string playListText(const std::optional<std::string>& text) {
    if (!text) return kPlayListNull;
    std::string out = *text;
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\n' || c == '\r' || c == '~'; }, ' ');
    return out;
}

}  // namespace

// Clears the list before opening the file, then reads the tracks ahead of the first line, because
// the current index and the queue can only be checked against tracks already loaded.
void PlayList::load() {
    musicItems_.clear();
    queue_.clear();
    curInd_ = -1;
    std::ifstream in(filePath_, std::ios::binary);
    if (!in) return;
    std::stringstream buffer;
    buffer << in.rdbuf();
    const auto lines = playListSplit(buffer.str(), '\n');
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const auto pieces = playListSplit(lines[i], '~');
        auto item = std::make_shared<MusicItem>();
        item->idn = playListNumber<std::uint64_t>(pieces[0]);
        if (pieces.size() > 1) item->imgIdn = playListNumber<std::int32_t>(pieces[1]);
        if (pieces.size() > 2) item->name = pieces[2];
        if (pieces.size() > 3) item->album = pieces[3];
        if (pieces.size() > 4) item->artist = pieces[4];
        musicItems_.push_back(item);
    }
    if (!lines.empty() && !lines[0].empty()) {
        const auto pieces = playListSplit(lines[0], '~');
        curInd_ = playListNumber<std::int32_t>(pieces[0]);
        // An index beyond the tracks read means no current track: with 3 tracks, 3 becomes -1.
        if (curInd_ < -1 || curInd_ >= static_cast<std::int32_t>(musicItems_.size())) curInd_ = -1;
        if (pieces.size() > 1) {
            for (const auto& id : playListSplit(pieces[1], '|')) {
                if (id.empty()) continue;
                const std::uint64_t idn = playListNumber<std::uint64_t>(id);
                // The queue shares the list's own objects, so a later look-up shows in both. An
                // idn without a track is left out, and of equal idns the first track is taken.
                const auto found = std::find_if(musicItems_.begin(), musicItems_.end(),
                                                [idn](const auto& m) { return m->idn == idn; });
                if (found != musicItems_.end()) queue_.push_back(*found);
            }
        }
    }
    dirty_ = false;
}

// With track 0 current and tracks 5 and 7 queued, the first line reads "0~5|7|"; load() skips the
// empty piece after the last bar.
void PlayList::save() {
    std::string out = std::to_string(curInd_) + "~";
    for (const auto& q : queue_) out += std::to_string(q->idn) + "|";
    out += "\n";
    for (const auto& m : musicItems_) {
        out += std::to_string(m->idn) + "~" + std::to_string(m->imgIdn) + "~" +
               playListText(m->name) + "~" + playListText(m->album) + "~" +
               playListText(m->artist) + "\n";
    }
    // Put in place whole: a disk without room keeps the list it had, and the person is told.
    if (!fnd::FileSystem::writeFileAtomically(filePath_, out))
        fnd::logMessage("The play list cannot be written to " + filePath_);
    dirty_ = false;
}

// The new items are other objects, so the current track is found again by its idn. If it is gone,
// playback stops; the queue is emptied in either case.
void PlayList::assignItems(Items items) {
    const auto current = curItem();
    musicItems_ = std::move(items);
    queue_.clear();
    curInd_ = -1;
    if (current) {
        const std::uint64_t idn = current->idn;
        const auto found = std::find_if(musicItems_.begin(), musicItems_.end(),
                                        [idn](const auto& m) { return m->idn == idn; });
        if (found != musicItems_.end())
            curInd_ = static_cast<std::int32_t>(found - musicItems_.begin());
        else
            stop();
    }
    dirty_ = true;
}

bool PlayList::removeItemsIf(const std::function<bool(const MusicItem&)>& drop) {
    bool removed = false;
    std::erase_if(queue_, [&drop](const auto& m) { return drop(*m); });
    // Walks backwards so that an erased track does not shift those still to be checked. With
    // curInd_ 3, dropping track 1 makes it 2, and dropping track 3 itself makes it -1.
    for (std::int32_t i = static_cast<std::int32_t>(musicItems_.size()) - 1; i >= 0; --i) {
        if (!drop(*musicItems_[static_cast<std::size_t>(i)])) continue;
        musicItems_.erase(musicItems_.begin() + i);
        removed = true;
        if (i < curInd_)
            --curInd_;
        else if (i == curInd_)
            curInd_ = -1;
    }
    if (removed) dirty_ = true;
    return removed;
}

bool PlayList::removeBrokenItems() {
    return removeItemsIf([](const MusicItem& m) { return m.idn == 0; });
}

bool PlayList::loadMPMediaItem(MusicItem& item) {
    if (!item.isLibraryTrack() || item.mediaItem) return true;
    const std::uint64_t idn = item.idn;
    auto found = media::MediaLibrary::shared().itemWithPersistentId(idn);
    if (!found) {
        // Only marked, not erased: loadMPMediaItems() is walking the list at this point, and
        // removeBrokenItems() takes the track out afterwards.
        item.idn = 0;
        dirty_ = true;
        return false;
    }
    // One look-up serves every entry of the list with the same idn.
    for (const auto& m : musicItems_) {
        if (m->idn != idn || m->mediaItem) continue;
        m->mediaItem = found;
        m->name = found->title;
        m->artist = found->artist;
        m->album = found->albumTitle;
    }
    // Reached with no media item when the given track is not one of the list's own objects.
    if (!item.mediaItem) {
        item.mediaItem = found;
        item.name = found->title;
        item.artist = found->artist;
        item.album = found->albumTitle;
    }
    return true;
}

// Marks first and removes afterwards, then writes the file only if something changed.
void PlayList::loadMPMediaItems() {
    for (const auto& m : musicItems_) loadMPMediaItem(*m);
    removeBrokenItems();
    if (dirty_) save();
}

void PlayList::complyWithMasterList(const PlayList& master) {
    const auto& theirs = master.musicItems();
    // Library tracks stay whatever the master list holds; the others are matched by idn alone.
    const bool removed = removeItemsIf([&theirs](const MusicItem& m) {
        return !m.isLibraryTrack() && std::none_of(theirs.begin(), theirs.end(),
                                                   [&m](const auto& t) { return t->idn == m.idn; });
    });
    if (removed) save();
}
