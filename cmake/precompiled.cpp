// Builds cmake/precompiled.h for the widget libraries and test programs to reuse.
