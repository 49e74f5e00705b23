// The page images of the examination file: one JPEG picture of each review
// page as laid out for printing, or of the snapshot page in the snapshot view.
#pragma once
#include <cstdio>

// Writes the pictures as 0x400 sections; a picture that cannot be made is
// left out (readers skip page images). 0, or 1 when the stream failed.
int writeReviewPageImages(FILE* stream);
// Gives the examination file this writer, as the program does at start-up.
void registerPageImagesWriter();
