// The programs of the suite, as the start page lists them.
export const programs = [
  ["tessella", "designer for 80x25 text screens that generates Pascal data-entry units"],
  ["assayfit", "assay standard curves: linear, power, logarithmic and exponential fits, specimens, printouts"],
  ["sortdir", "directory lister: the C: drive's entries sorted by extension and name (arguments: a pattern)"],
  ["morekeys", "replacement keyboard interrupt handler: extended codes for Alt with the keypad keys"],
  ["shiftkeys", "replacement keyboard interrupt handler: the shift and lock keys pressed alone"],
  ["noreboot", "replacement keyboard interrupt handler: Ctrl+Alt+Del refused"],
  ["xorsprite", "a picture swept over a window of the 640x200 graphics screen by a fast exclusive-or blit"],
  ["xorsprite2", "the same blit swept over the whole 640x200 screen"],
  ["screenfill", "fills the screen twice, writing video memory only in the display's retrace"],
  ["squaredemo", "a program of two separately built modules"],
];
