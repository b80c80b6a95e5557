// One search pass of the MET activity chooser over the whole bundled dictionary with a
// three-word text, against one pass over the same activities that only compares their names
// with the same words, in the same run. The chooser's pass must stay linear in activities times
// words: its time stays within a small multiple (under 5) of the baseline.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/MetItem.h"
#include "Classes/exlib/MetChooserLogic.h"

namespace {

const char* const kMetBenchText = "running walking stairs";

// The bundle's dictionary and strings, read once for both benchmarks.
class MetBenchDictionary {
  public:
    static MetBenchDictionary& shared() {
        static MetBenchDictionary dictionary;
        return dictionary;
    }
    KVModel& kv() { return *kv_; }

  private:
    MetBenchDictionary()
        : kv_(std::make_unique<KVModel>(7, nullptr, KV_BUNDLE_DIR "/kvstr.db3", KV_BUNDLE_DIR)) {}
    std::unique_ptr<KVModel> kv_;
};

void BM_MetChooserSearchPass(benchmark::State& state) {
    MetChooserLogic chooser(&MetBenchDictionary::shared().kv(), {}, 80, 180, 30, 0);
    chooser.view = MetChooserLogic::kSearch;
    chooser.onlyFit = false;
    chooser.searchText = kMetBenchText;
    for (auto _ : state) {
        chooser.reloadFilteredMets();
        benchmark::DoNotOptimize(chooser.filteredMets().size());
    }
    state.counters["activities"] = static_cast<double>(chooser.allMetsFlat().size());
}
BENCHMARK(BM_MetChooserSearchPass);

// The baseline: every activity's name compared with the same words, nothing else.
void BM_MetNameCompareBaseline(benchmark::State& state) {
    MetChooserLogic chooser(&MetBenchDictionary::shared().kv(), {}, 80, 180, 30, 0);
    const auto& items = chooser.allMetsFlat();
    const auto words = MetChooserLogic::searchWords(kMetBenchText);
    for (auto _ : state) {
        size_t matches = 0;
        for (const auto& item : items)
            if (KVUtils::strMatchesAnyWord(item->name, words)) ++matches;
        benchmark::DoNotOptimize(matches);
    }
    state.counters["activities"] = static_cast<double>(items.size());
}
BENCHMARK(BM_MetNameCompareBaseline);

}  // namespace
