// The patient data strip of a TO or SS gate's pane: age, weight, height,
// blood pressure and the time the pressure was taken.
#pragma once

void showParamTO(int g, int age, int weight, int height, int pressure, const char* timeText);
