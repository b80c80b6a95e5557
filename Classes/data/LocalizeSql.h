#pragma once

// Statement texts that name the built-in library in the interface language: each copies one
// table's names from the strings database attached as "dbstr". Rows without a counterpart there
// (custom records) keep their text.
namespace localizesql {

inline constexpr const char* kStatements[] = {
    "UPDATE OR IGNORE muscle SET name = (SELECT s.name FROM dbstr.muscle s WHERE s.id = "
    "muscle.id) WHERE id IN (SELECT id FROM dbstr.muscle)",
    "UPDATE OR IGNORE muscle SET nic = (SELECT s.nic FROM dbstr.muscle s WHERE s.id = "
    "muscle.id) WHERE id IN (SELECT id FROM dbstr.muscle)",
    "UPDATE OR IGNORE exercise SET name = (SELECT s.name FROM dbstr.exercise s WHERE s.id = "
    "exercise.id) WHERE id IN (SELECT id FROM dbstr.exercise)",
    "UPDATE OR IGNORE workout SET name = (SELECT s.name FROM dbstr.workout s WHERE s.id = "
    "workout.id) WHERE id IN (SELECT id FROM dbstr.workout)",
    "UPDATE OR IGNORE wday SET descr = (SELECT s.descr FROM dbstr.wday s WHERE s.wk = wday.wk "
    "AND s.num = wday.num) WHERE EXISTS (SELECT 1 FROM dbstr.wday s WHERE s.wk = wday.wk AND "
    "s.num = wday.num)",
};

}  // namespace localizesql
