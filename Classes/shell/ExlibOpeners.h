#pragma once

// The screens of the exercise library that other screens open.
class ExlibOpeners {
  public:
    virtual ~ExlibOpeners() = default;

    virtual void showFavoriteExercisesInSameView(bool sameView) = 0;
    virtual void showBodyMapInSameView(bool sameView) = 0;
    virtual void showExNameSearchInSameView(bool sameView) = 0;
};
