/*
 * DATELIB_API marks what a shared libdatelib exports: the C functions and
 * the C++ interface. Everything else in the library is hidden. Valid C99
 * and C++.
 */
#ifndef DATELIB_EXPORT_H
#define DATELIB_EXPORT_H

#if defined(__GNUC__) || defined(__clang__)
#define DATELIB_API __attribute__((visibility("default")))
#else
#define DATELIB_API
#endif

#endif /* DATELIB_EXPORT_H */
