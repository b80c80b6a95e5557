#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/entities/OrmLimit.h"
#include "Classes/entities/WSet.h"

class KVEx;
class MetItem;
class WsWMove;

// One exercise entry of a training day: a planned move of a routine day or a logged move of a
// session. Weight totals, minima, maxima and one-repetition maximums are kilograms.
class WMove {
  public:
    using SetList = std::vector<std::shared_ptr<WSet>>;
    using LinkList = std::vector<std::string>;

    double date = 0;
    int32_t num = 0;
    std::shared_ptr<KVEx> ex;  // null only for a superset header move
    std::shared_ptr<MetItem> metItem;
    int32_t tag = 0;
    int32_t supset = 0;  // negative for a header move: minus the member count
    int32_t supsetOpt = 0;
    int32_t color = 0;
    int32_t dstunit = 0;  // 0 miles, 1 km, 5 metres, 7 yards
    int32_t wgtunit = 0;  // 0 pounds, any other value kilograms
    std::string descr;
    double orm = 0;
    double ormact = 0;
    double ttlwgt = 0, minwgt = 0, maxwgt = 0;
    int32_t ttlrep = 0, minrep = 0, maxrep = 0;
    double ttldst = 0, mindst = 0, maxdst = 0;
    double ttltm = 0, mintm = 0, maxtm = 0;
    double ttlcal = 0;
    int32_t caltype = 0;
    bool hrauto = false, dstauto = false;
    double tmStart = 0, tmEnd = 0;
    int32_t hrAvg = 0, hrMax = 0;
    double angle = 0;
    std::optional<SetList> sets;
    std::shared_ptr<WMove> mvPlan;
    int32_t actLogVals = 0;
    double metWgt = 0;
    int32_t hkWkType = 0, hkLocType = 0;
    bool usedGps = false;
    // Shared between a move and its copies.
    std::shared_ptr<LinkList> links;

    WMove() = default;
    WMove(double date, int32_t num, std::shared_ptr<KVEx> ex);

    WMove& assignMove(const WMove& other);
    std::shared_ptr<WMove> copy() const;

    // `ormMaxReps`: the highest repetition count that still yields an estimated maximum (the
    // preferences' limit; `kOrmMaxRepsDefault` unless the person chose another).
    void calcStatsForBdyWgt(double bdyWgt, int32_t ormMaxReps);
    int32_t bestSetIndForBdyWgt(double bdyWgt, int32_t ormMaxReps) const;
    void eraseDisabledVals();
    void enforceExLogVals();
    void collectActLogVals();
    void clearPerformance();
    bool hasMissingSets() const;
    bool isPerformed() const;
    bool hasWeights() const;
    bool hasReps() const;

    void setLink(const std::string& link, const std::string& domain);
    std::optional<std::string> linkForDomain(const std::string& domain) const;

    double speedKmH() const;
    static double convertDst(double dst, int32_t fromUnit, int32_t toUnit, bool* success);
    bool convertToDstUnit(int32_t unit);

    // The move in its watch form; collects the logged-value mask first when it is not yet known.
    std::shared_ptr<WsWMove> ws();

    size_t setCount() const { return sets ? sets->size() : 0; }

  private:
    double setWeightKg(const WSet& set, double bdyWgt) const;
};
