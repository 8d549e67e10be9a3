/*
 * The version of datelib these headers are, for a program that checks at
 * compile time what it builds against. Valid C99 and C++. The project's
 * CMake checks that these agree with its own version.
 */
#ifndef DATELIB_VERSION_H
#define DATELIB_VERSION_H

#define DATELIB_VERSION_MAJOR 2
#define DATELIB_VERSION_MINOR 0
#define DATELIB_VERSION_PATCH 0

/* 20000 for 2.0.0: one number to compare. */
#define DATELIB_VERSION_NUMBER (DATELIB_VERSION_MAJOR * 10000 + DATELIB_VERSION_MINOR * 100 + DATELIB_VERSION_PATCH)

#endif /* DATELIB_VERSION_H */
