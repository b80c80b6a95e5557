/*
 * Holds the flags as one-bit fields that start at zero, so a fresh value has none set; LogDay
 * keeps one such set for its row.
 */
#pragma once

#include <cstdint>

// Exercise-type flags of a day row of the log lists.
struct LogDayFlags {
    uint32_t flg1 : 1 = 0;
    uint32_t flg2 : 1 = 0;
    uint32_t flg3 : 1 = 0;
    uint32_t flg4 : 1 = 0;
    uint32_t flg5 : 1 = 0;
    uint32_t flg6 : 1 = 0;
    uint32_t flg7 : 1 = 0;
    uint32_t flg8 : 1 = 0;
    uint32_t flg9 : 1 = 0;
    uint32_t flg10 : 1 = 0;
    uint32_t flg11 : 1 = 0;
    uint32_t flg12 : 1 = 0;
    uint32_t flg13 : 1 = 0;
    uint32_t weights : 1 = 0;
    uint32_t cardio : 1 = 0;
    uint32_t stretch : 1 = 0;
    uint32_t plyo : 1 = 0;
    uint32_t deleted : 1 = 0;
};
