#pragma once

class GpsCombo;
class KVGpsSession;
class KVTheme;
namespace ui {
class View;
}

// The GPS half of the heart-rate and GPS header, found in the header view by tag: 201
// background, 202 caption (the speed while recording), 204 state text, 205 connect, 206 signal
// picture, 207 disconnect, 208 help. Fills the views; laying them out is the header's. Main
// thread.
class KVGpsHeader {
  public:
    enum Tag {
        kBgnd = 201,
        kCaption = 202,
        kState = 204,
        kConnect = 205,
        kSignal = 206,
        kDisconnect = 207,
        kInfo = 208
    };

    // Where the state is drawn and what of GPS shows.
    struct Facts {
        // The device has GPS and the person offers it.
        bool offered = false;
        // The heart-rate half shows too: the short texts.
        bool shortTexts = false;
        double now = 0;
    };

    // The state: texts of why nothing is recorded, which buttons show.
    void gpsShowStateInView(ui::View& view, const KVGpsSession& gps, const KVTheme& theme,
                            const Facts& facts) const;
    // The speed over its unit (units 1 metric, 0 imperial) and, while fresh fixes come, the
    // signal picture's next step.
    void gpsShowValsInView(ui::View& view, const KVGpsSession& gps, const GpsCombo* live, int units,
                           double now);

    // The signal picture last shown, 1 to 4; 1 when the header is built.
    int gpsPicNum() const { return picNum_; }
    void setGpsPicNum(int n) { picNum_ = n; }

    // A fix less than 5 s old while recording.
    static bool fresh(const KVGpsSession& gps, double now);

  private:
    int picNum_ = 1;
};
