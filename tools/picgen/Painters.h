#pragma once

#include <string>

// The painters of the interface pictures, each drawing one group of them into the output
// folder (`PictureFiles.h`).
namespace picgen {

struct PaintInput {
    std::string exerciseTable;  // the exercise table (.tsv) of the built-in exercises
};

struct Painter {
    const char* what;
    void (*paint)(const PaintInput&);
};

void paintThemedSets(const PaintInput&);
void paintFixedPictures(const PaintInput&);
void paintSegmentPictures(const PaintInput&);
void paintExercisePictures(const PaintInput& in);
void paintLogPictures(const PaintInput&);
void paintSensorPictures(const PaintInput&);
void paintMeasurePictures(const PaintInput&);

inline constexpr Painter kPainters[] = {
    {"themed sets of the four schemes", paintThemedSets},
    {"fixed buttons, boxes and marks", paintFixedPictures},
    {"segment pictures", paintSegmentPictures},
    {"exercise library pictures and movies", paintExercisePictures},
    {"routine, file and exercise log pictures", paintLogPictures},
    {"heart-rate, GPS and timer pictures", paintSensorPictures},
    {"measurement pictures", paintMeasurePictures},
};

}  // namespace picgen
