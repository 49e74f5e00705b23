// Today's date as the number YYYYMMDD (the examination date of the cards).
#pragma once
#include <cstdint>

uint32_t getDateExam();
