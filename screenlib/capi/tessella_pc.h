#pragma once
// The C interface of the screen runtime library and the Crt-style console, for
// programs written in Pascal. Everything crossing it is a plain integer or a byte
// buffer with an explicit length; no C++ exception ever leaves it.
//
// One program holds one platform: tessella_pc_start starts it from the PC_
// settings, tessella_pc_shutdown ends it. Calls made before the start or after
// the shutdown do nothing and return 0.
//
// When the program ends inside a call (Ctrl-Break, a run-time error of the
// platform, Halt), the call does not return: the platform's own end runs first,
// then `halt` (given at the start) is called with the exit code, so that the
// caller's exit procedures run and its shutdown follows. A run that ends without
// exit procedures (the key script used up, Ctrl+Alt+Del, a machine fault) is shut
// down at once and the process exits with the platform's status.
//
// A caller with its own handlers for the processor's fault signals (SIGFPE,
// SIGSEGV, SIGBUS, SIGILL; a Pascal run-time has them) keeps them when the
// terminal front-end starts: its run-time errors then end the program through its
// exit procedures and the shutdown, which restores the terminal.
#include <stdint.h>

#if defined(TESSELLA_PC_BUILDING)
#define TESSELLA_PC_API __attribute__((visibility("default")))
#else
#define TESSELLA_PC_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Bumped whenever a routine's meaning or parameters change. The units pass the
// version they were compiled against to tessella_pc_start.
#define TESSELLA_PC_INTERFACE_VERSION 1

typedef void (*tessella_pc_halt_proc)(int32_t exit_code);

// --- the platform
// Returns 0 when the platform runs, else the exit status to end with (the reason
// is already on stderr in one line). A second call only counts one more user.
TESSELLA_PC_API int32_t tessella_pc_start(int32_t interface_version, int32_t argc, char** argv,
                                          tessella_pc_halt_proc halt);
// The run-time error the caller met: written as the platform writes its own, after
// the platform's exit procedures.
TESSELLA_PC_API void tessella_pc_run_error(int32_t code, const void* error_address);
// One user less; the last one ends the run with `exit_code` (terminal restored,
// PC_SCREEN_OUT written) and gets the exit status back.
TESSELLA_PC_API int32_t tessella_pc_shutdown(int32_t exit_code);
// The pending I/O status of the platform's unguarded file operations, read and
// cleared (the screen files leave their failures there).
TESSELLA_PC_API int32_t tessella_pc_io_result(void);

// --- library state
TESSELLA_PC_API uint16_t tessella_confirm(void);
TESSELLA_PC_API uint16_t tessella_cancel(void);
TESSELLA_PC_API uint8_t tessella_keymap_on(void);
// The values the program keeps in its own variables, passed before every field
// edit so that the library works with what the program set.
TESSELLA_PC_API void tessella_set_keys(uint16_t confirm, uint16_t cancel, uint8_t keymap_on);

// --- field editor and strings. A string variable is its bytes, its length and
// the declared maximum of its variable; the edited value is stored back with its
// new length, never beyond the declared maximum.
TESSELLA_PC_API uint16_t tessella_getfield(uint16_t x, uint16_t y, uint16_t attr, uint16_t len, uint8_t type,
                                           const uint8_t* picture, uint32_t picture_len, uint8_t* text,
                                           uint8_t* text_len, uint8_t declared_max);
TESSELLA_PC_API void tessella_inspect(uint8_t* text, uint8_t* text_len);
// Writes n blanks (at most `capacity`, and at most as many as the library gives)
// and returns how many.
TESSELLA_PC_API uint32_t tessella_space(uint32_t n, uint8_t* out, uint32_t capacity);

// --- cells, pages, scrolling
TESSELLA_PC_API void tessella_wrttxt(uint16_t x, uint16_t y, uint16_t attr, const uint8_t* text,
                                     uint32_t len);
TESSELLA_PC_API void tessella_wrtchr(uint16_t x, uint16_t y, uint16_t attr, uint16_t ch);
TESSELLA_PC_API void tessella_wrtatr(uint16_t x, uint16_t y, uint16_t attr, uint16_t n);
TESSELLA_PC_API void tessella_savepic(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t page);
TESSELLA_PC_API void tessella_loadpic(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t page);
// `image` holds at least 4000 bytes, one screen in the screen file layout.
TESSELLA_PC_API void tessella_putscreen(const uint8_t* image);
TESSELLA_PC_API void tessella_scroll(uint16_t dir, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                                     uint16_t lines, uint16_t attr);

// --- screen files
TESSELLA_PC_API void tessella_save_scn(const uint8_t* name, uint32_t len);
TESSELLA_PC_API void tessella_load_scn(const uint8_t* name, uint32_t len);
TESSELLA_PC_API void tessella_savetxt(const uint8_t* name, uint32_t len);
TESSELLA_PC_API void tessella_showtxt(const uint8_t* name, uint32_t len, uint16_t attr);
TESSELLA_PC_API uint8_t tessella_fileexist(const uint8_t* name, uint32_t len);

// --- keyboard, status line, cursor, sound
TESSELLA_PC_API uint16_t tessella_bioskey(uint16_t fn);
TESSELLA_PC_API uint16_t tessella_getkey(void);
TESSELLA_PC_API uint16_t tessella_waitkey(void);
TESSELLA_PC_API void tessella_showstatus(void);
TESSELLA_PC_API void tessella_reporterror(const uint8_t* msg, uint32_t len);
TESSELLA_PC_API void tessella_cursorsize(uint16_t first, uint16_t last);
TESSELLA_PC_API void tessella_cursoron(void);
TESSELLA_PC_API void tessella_cursoroff(void);
TESSELLA_PC_API void tessella_tone(uint16_t hz, uint16_t ms);
TESSELLA_PC_API void tessella_doublebeep(void);

// --- the console. Calls that write or clear take the program's current text
// attribute, which the program keeps in its own variable.
TESSELLA_PC_API uint8_t
tessella_crt_text_attr(void);  // the console's attribute now (at the start: the one under the cursor)
TESSELLA_PC_API uint8_t tessella_crt_norm_attr(void);  // the attribute NormVideo goes back to
TESSELLA_PC_API void tessella_crt_clrscr(uint8_t attr);
TESSELLA_PC_API void tessella_crt_clreol(uint8_t attr);
TESSELLA_PC_API void tessella_crt_gotoxy(int32_t x, int32_t y);
TESSELLA_PC_API int32_t tessella_crt_wherex(void);
TESSELLA_PC_API int32_t tessella_crt_wherey(void);
TESSELLA_PC_API void tessella_crt_window(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
TESSELLA_PC_API void tessella_crt_insline(uint8_t attr);
TESSELLA_PC_API void tessella_crt_delline(uint8_t attr);
TESSELLA_PC_API uint8_t tessella_crt_text_color(uint8_t attr, int32_t colour);
TESSELLA_PC_API uint8_t tessella_crt_text_background(uint8_t attr, int32_t colour);
TESSELLA_PC_API uint8_t tessella_crt_low_video(uint8_t attr);
TESSELLA_PC_API uint8_t tessella_crt_high_video(uint8_t attr);
TESSELLA_PC_API uint8_t tessella_crt_key_pressed(void);
TESSELLA_PC_API uint8_t tessella_crt_read_key(void);
TESSELLA_PC_API void tessella_crt_delay(uint32_t ms);
TESSELLA_PC_API void tessella_crt_sound(uint32_t hz);
TESSELLA_PC_API void tessella_crt_no_sound(void);
TESSELLA_PC_API uint8_t tessella_crt_check_break(void);
TESSELLA_PC_API void tessella_crt_set_check_break(uint8_t on);
// Output and Input of the program: bytes written at the cursor; one line read with
// echo, handed over with CR LF; returns the bytes stored (at most `capacity`).
TESSELLA_PC_API void tessella_crt_write(uint8_t attr, const uint8_t* bytes, uint32_t len);
TESSELLA_PC_API uint32_t tessella_crt_read_line(uint8_t attr, uint8_t* out, uint32_t capacity);

#ifdef __cplusplus
}
#endif
