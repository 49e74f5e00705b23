/*
 * Gives the menu's module switches empty bodies: calling them changes nothing.
 */
#include "monitor/seams/menu_module_seams.h"

void displayModuleEmboliDetection() {}
void setModuleSoundTrackON() {}
void setModuleSoundTrackOFF() {}
