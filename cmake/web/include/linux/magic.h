#pragma once
// The browser build's C library has not the kernel's headers. Its file
// system has no /proc, so no folder there is of this type; the number is the
// kernel's.
#define PROC_SUPER_MAGIC 0x9fa0
