{ The screen runtime library for Pascal programs: the field editor getfield with
  its type constants, direct cell output, video pages, scrolling, screen files,
  the keyboard layer with the status line, the shared error report and the
  cursor. Every routine calls the library the suite's own programs run on, on the
  virtual PC that the Crt unit starts. }
unit Tessella;

{$mode fpc}
{$H-}

interface

const
  { Type codes of getfield. The five integer kinds behave alike in the editor;
    the range of each is the caller's business when it converts the text. }
  BYTES = 0;
  SHORTINTS = 1;
  INTEGERS = 2;
  WORDS = 3;
  LONGINTS = 4;
  REALS = 5;
  BOOLEANS = 6;
  STRINGS = 7;
  ENGLISH = 8;
  DATE = 10;
  TIME = 11;

  { The attribute of input fields: black on light grey. }
  Reverse = 112;

var
  { Keys that end a form in generated code (F10 and Esc unless the program
    changes them), and the second-script keyboard switch of getfield. The
    library works with the values these hold at each getfield call. }
  Confirm: Word;
  Cancel: Word;
  KeyMapOn: Boolean;

{ Edits s at column x, row y and returns the key that ended the edit. Any
  STRING[n] may be passed; the value stored back keeps at most n characters. }
function getfield(x, y, attr, len: Word; typ: Byte; const picture: ShortString;
  var s: OpenString): Word;
procedure Inspect(var s: OpenString);
{ A string of n blanks, at most 80; a count below 0 (a value longer than its
  field, in generated display code) gives none. }
function Space(n: LongInt): ShortString;

procedure Wrttxt(x, y, attr: Word; const s: ShortString);
procedure Wrtchr(x, y, attr, ch: Word);
procedure Wrtatr(x, y, attr, n: Word);

procedure SavePic(x1, y1, x2, y2, page: Word);
procedure LoadPic(x1, y1, x2, y2, page: Word);
{ Image holds 4000 bytes: one screen in the screen file layout. }
procedure PutScreen(const Image);
procedure Scroll(dir, x1, y1, x2, y2, lines, attr: Word);

{ A failure of the screen file routines stays pending for IOResult, as an
  unguarded file operation's does. }
procedure SAVE_SCN(const name: ShortString);
procedure LOAD_SCN(const name: ShortString);
procedure SAVETXT(const name: ShortString);
procedure ShowTxt(const name: ShortString; attr: Word);
function FileExist(const name: ShortString): Boolean;

function BiosKey(fn: Word): Word;
function GetKey: Word;
function WaitKey: Word;
procedure ShowStatus;
procedure ReportError(const msg: ShortString);

procedure CursorSize(first, last: Word);
procedure CursorOn;
procedure CursorOff;
procedure Tone(hz, ms: Word);
procedure DoubleBeep;

implementation

{ Crt starts the platform, so it is always initialised before this unit. }
uses Crt;

const
  PlatformLib = 'tessella_pc';

function tessella_confirm: Word; cdecl; external PlatformLib;
function tessella_cancel: Word; cdecl; external PlatformLib;
function tessella_keymap_on: Byte; cdecl; external PlatformLib;
procedure tessella_set_keys(AConfirm, ACancel: Word; AKeyMapOn: Byte); cdecl; external PlatformLib;
function tessella_getfield(x, y, attr, len: Word; typ: Byte; picture: PByte; picture_len: LongWord;
  text: PByte; text_len: PByte; declared_max: Byte): Word; cdecl; external PlatformLib;
procedure tessella_inspect(text: PByte; text_len: PByte); cdecl; external PlatformLib;
function tessella_space(n: LongWord; text: PByte; capacity: LongWord): LongWord; cdecl; external PlatformLib;
procedure tessella_wrttxt(x, y, attr: Word; text: PByte; len: LongWord); cdecl; external PlatformLib;
procedure tessella_wrtchr(x, y, attr, ch: Word); cdecl; external PlatformLib;
procedure tessella_wrtatr(x, y, attr, n: Word); cdecl; external PlatformLib;
procedure tessella_savepic(x1, y1, x2, y2, page: Word); cdecl; external PlatformLib;
procedure tessella_loadpic(x1, y1, x2, y2, page: Word); cdecl; external PlatformLib;
procedure tessella_putscreen(image: PByte); cdecl; external PlatformLib;
procedure tessella_scroll(dir, x1, y1, x2, y2, lines, attr: Word); cdecl; external PlatformLib;
procedure tessella_save_scn(name: PByte; len: LongWord); cdecl; external PlatformLib;
procedure tessella_load_scn(name: PByte; len: LongWord); cdecl; external PlatformLib;
procedure tessella_savetxt(name: PByte; len: LongWord); cdecl; external PlatformLib;
procedure tessella_showtxt(name: PByte; len: LongWord; attr: Word); cdecl; external PlatformLib;
function tessella_fileexist(name: PByte; len: LongWord): Byte; cdecl; external PlatformLib;
function tessella_bioskey(fn: Word): Word; cdecl; external PlatformLib;
function tessella_getkey: Word; cdecl; external PlatformLib;
function tessella_waitkey: Word; cdecl; external PlatformLib;
procedure tessella_showstatus; cdecl; external PlatformLib;
procedure tessella_reporterror(msg: PByte; len: LongWord); cdecl; external PlatformLib;
procedure tessella_cursorsize(first, last: Word); cdecl; external PlatformLib;
procedure tessella_cursoron; cdecl; external PlatformLib;
procedure tessella_cursoroff; cdecl; external PlatformLib;
procedure tessella_tone(hz, ms: Word); cdecl; external PlatformLib;
procedure tessella_doublebeep; cdecl; external PlatformLib;
function tessella_pc_io_result: LongInt; cdecl; external PlatformLib;

{ The bytes of a string argument; a pointer to its first character even when it
  is empty, since the length travels beside it. }
function BytesOf(const s: ShortString): PByte; inline;
begin
  BytesOf := PByte(@s[1]);
end;

{ The screen file routines' pending failure becomes the program's own. }
procedure TakePendingIO;
var
  Status: LongInt;
begin
  Status := tessella_pc_io_result;
  if (Status <> 0) and (InOutRes = 0) then
    InOutRes := Status;
end;

function getfield(x, y, attr, len: Word; typ: Byte; const picture: ShortString;
  var s: OpenString): Word;
var
  n: Byte;
begin
  tessella_set_keys(Confirm, Cancel, Ord(KeyMapOn));
  n := Length(s);
  getfield := tessella_getfield(x, y, attr, len, typ, BytesOf(picture), Length(picture),
    PByte(@s[1]), @n, High(s));
  SetLength(s, n);
end;

procedure Inspect(var s: OpenString);
var
  n: Byte;
begin
  n := Length(s);
  tessella_inspect(PByte(@s[1]), @n);
  SetLength(s, n);
end;

function Space(n: LongInt): ShortString;
var
  blanks: ShortString;
begin
  if n < 0 then
    n := 0;
  blanks[0] := Chr(tessella_space(n, PByte(@blanks[1]), 255));
  Space := blanks;
end;

procedure Wrttxt(x, y, attr: Word; const s: ShortString);
begin
  tessella_wrttxt(x, y, attr, BytesOf(s), Length(s));
end;

procedure Wrtchr(x, y, attr, ch: Word);
begin
  tessella_wrtchr(x, y, attr, ch);
end;

procedure Wrtatr(x, y, attr, n: Word);
begin
  tessella_wrtatr(x, y, attr, n);
end;

procedure SavePic(x1, y1, x2, y2, page: Word);
begin
  tessella_savepic(x1, y1, x2, y2, page);
end;

procedure LoadPic(x1, y1, x2, y2, page: Word);
begin
  tessella_loadpic(x1, y1, x2, y2, page);
end;

procedure PutScreen(const Image);
begin
  tessella_putscreen(PByte(@Image));
end;

procedure Scroll(dir, x1, y1, x2, y2, lines, attr: Word);
begin
  tessella_scroll(dir, x1, y1, x2, y2, lines, attr);
end;

procedure SAVE_SCN(const name: ShortString);
begin
  tessella_save_scn(BytesOf(name), Length(name));
  TakePendingIO;
end;

procedure LOAD_SCN(const name: ShortString);
begin
  tessella_load_scn(BytesOf(name), Length(name));
  TakePendingIO;
end;

procedure SAVETXT(const name: ShortString);
begin
  tessella_savetxt(BytesOf(name), Length(name));
  TakePendingIO;
end;

procedure ShowTxt(const name: ShortString; attr: Word);
begin
  tessella_showtxt(BytesOf(name), Length(name), attr);
end;

function FileExist(const name: ShortString): Boolean;
begin
  FileExist := tessella_fileexist(BytesOf(name), Length(name)) <> 0;
end;

function BiosKey(fn: Word): Word;
begin
  BiosKey := tessella_bioskey(fn);
end;

function GetKey: Word;
begin
  GetKey := tessella_getkey;
end;

function WaitKey: Word;
begin
  WaitKey := tessella_waitkey;
end;

procedure ShowStatus;
begin
  tessella_showstatus;
end;

procedure ReportError(const msg: ShortString);
begin
  tessella_reporterror(BytesOf(msg), Length(msg));
end;

procedure CursorSize(first, last: Word);
begin
  tessella_cursorsize(first, last);
end;

procedure CursorOn;
begin
  tessella_cursoron;
end;

procedure CursorOff;
begin
  tessella_cursoroff;
end;

procedure Tone(hz, ms: Word);
begin
  tessella_tone(hz, ms);
end;

procedure DoubleBeep;
begin
  tessella_doublebeep;
end;

initialization
  Confirm := tessella_confirm;
  Cancel := tessella_cancel;
  KeyMapOn := tessella_keymap_on <> 0;
end.
