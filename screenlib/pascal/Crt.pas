{ The console of the virtual PC for Pascal programs: cursor, window, colours,
  keys, sound and time, with Output and Input assigned to the same screen, so
  that Write, WriteLn and ReadLn go through it.

  This unit owns the platform: its initialization starts the virtual PC from the
  PC_ settings (front-end, adapter, key script) and its finalization, the last
  of the program's, shuts it down (terminal restored, PC_SCREEN_OUT written).
  Placed on the unit path before the compiler's own units, it is the Crt a
  program names. }
unit Crt;

{$mode fpc}
{$H-}
{$linklib c}

interface

const
  Black = 0;
  Blue = 1;
  Green = 2;
  Cyan = 3;
  Red = 4;
  Magenta = 5;
  Brown = 6;
  LightGray = 7;
  DarkGray = 8;
  LightBlue = 9;
  LightGreen = 10;
  LightCyan = 11;
  LightRed = 12;
  LightMagenta = 13;
  Yellow = 14;
  White = 15;
  Blink = 128;

var
  { The attribute of console output. The program may set it at any time; every
    write and clear uses the value it holds then. }
  TextAttr: Byte;

procedure ClrScr;
procedure ClrEol;
procedure GotoXY(X, Y: Byte);
function WhereX: Byte;
function WhereY: Byte;
procedure Window(X1, Y1, X2, Y2: Byte);
procedure InsLine;
procedure DelLine;
procedure TextColor(Color: Byte);
procedure TextBackground(Color: Byte);
procedure LowVideo;
procedure HighVideo;
procedure NormVideo;
function KeyPressed: Boolean;
function ReadKey: Char;
procedure Delay(MS: Word);
procedure Sound(Hz: Word);
procedure NoSound;
procedure AssignCrt(var F: Text);

{ The Ctrl-Break check lives in the console, which meets the break at key reads
  and writes; the property reads and sets it there. }
function GetCheckBreak: Boolean;
procedure SetCheckBreak(On: Boolean);
property CheckBreak: Boolean read GetCheckBreak write SetCheckBreak;

implementation

{$I interface_version.inc}

const
  PlatformLib = 'tessella_pc';

type
  THaltProc = procedure(Code: LongInt); cdecl;

function tessella_pc_start(Version, ArgCount: LongInt; Args: PPChar; HaltProc: THaltProc): LongInt;
  cdecl; external PlatformLib;
procedure tessella_pc_run_error(Code: LongInt; Address: CodePointer); cdecl; external PlatformLib;
function tessella_pc_shutdown(Code: LongInt): LongInt; cdecl; external PlatformLib;
function tessella_crt_text_attr: Byte; cdecl; external PlatformLib;
function tessella_crt_norm_attr: Byte; cdecl; external PlatformLib;
procedure tessella_crt_clrscr(Attr: Byte); cdecl; external PlatformLib;
procedure tessella_crt_clreol(Attr: Byte); cdecl; external PlatformLib;
procedure tessella_crt_gotoxy(X, Y: LongInt); cdecl; external PlatformLib;
function tessella_crt_wherex: LongInt; cdecl; external PlatformLib;
function tessella_crt_wherey: LongInt; cdecl; external PlatformLib;
procedure tessella_crt_window(X1, Y1, X2, Y2: LongInt); cdecl; external PlatformLib;
procedure tessella_crt_insline(Attr: Byte); cdecl; external PlatformLib;
procedure tessella_crt_delline(Attr: Byte); cdecl; external PlatformLib;
function tessella_crt_text_color(Attr: Byte; Color: LongInt): Byte; cdecl; external PlatformLib;
function tessella_crt_text_background(Attr: Byte; Color: LongInt): Byte; cdecl; external PlatformLib;
function tessella_crt_low_video(Attr: Byte): Byte; cdecl; external PlatformLib;
function tessella_crt_high_video(Attr: Byte): Byte; cdecl; external PlatformLib;
function tessella_crt_key_pressed: Byte; cdecl; external PlatformLib;
function tessella_crt_read_key: Byte; cdecl; external PlatformLib;
procedure tessella_crt_delay(MS: LongWord); cdecl; external PlatformLib;
procedure tessella_crt_sound(Hz: LongWord); cdecl; external PlatformLib;
procedure tessella_crt_no_sound; cdecl; external PlatformLib;
function tessella_crt_check_break: Byte; cdecl; external PlatformLib;
procedure tessella_crt_set_check_break(On: Byte); cdecl; external PlatformLib;
procedure tessella_crt_write(Attr: Byte; Bytes: PByte; Len: LongWord); cdecl; external PlatformLib;
function tessella_crt_read_line(Attr: Byte; Bytes: PByte; Capacity: LongWord): LongWord;
  cdecl; external PlatformLib;

procedure ClrScr;
begin
  tessella_crt_clrscr(TextAttr);
end;

procedure ClrEol;
begin
  tessella_crt_clreol(TextAttr);
end;

procedure GotoXY(X, Y: Byte);
begin
  tessella_crt_gotoxy(X, Y);
end;

function WhereX: Byte;
begin
  WhereX := tessella_crt_wherex;
end;

function WhereY: Byte;
begin
  WhereY := tessella_crt_wherey;
end;

procedure Window(X1, Y1, X2, Y2: Byte);
begin
  tessella_crt_window(X1, Y1, X2, Y2);
end;

procedure InsLine;
begin
  tessella_crt_insline(TextAttr);
end;

procedure DelLine;
begin
  tessella_crt_delline(TextAttr);
end;

procedure TextColor(Color: Byte);
begin
  TextAttr := tessella_crt_text_color(TextAttr, Color);
end;

procedure TextBackground(Color: Byte);
begin
  TextAttr := tessella_crt_text_background(TextAttr, Color);
end;

procedure LowVideo;
begin
  TextAttr := tessella_crt_low_video(TextAttr);
end;

procedure HighVideo;
begin
  TextAttr := tessella_crt_high_video(TextAttr);
end;

procedure NormVideo;
begin
  TextAttr := tessella_crt_norm_attr;
end;

function KeyPressed: Boolean;
begin
  KeyPressed := tessella_crt_key_pressed <> 0;
end;

function ReadKey: Char;
begin
  ReadKey := Chr(tessella_crt_read_key);
end;

procedure Delay(MS: Word);
begin
  tessella_crt_delay(MS);
end;

procedure Sound(Hz: Word);
begin
  tessella_crt_sound(Hz);
end;

procedure NoSound;
begin
  tessella_crt_no_sound;
end;

function GetCheckBreak: Boolean;
begin
  GetCheckBreak := tessella_crt_check_break <> 0;
end;

procedure SetCheckBreak(On: Boolean);
begin
  tessella_crt_set_check_break(Ord(On));
end;

{ The text file driver: output leaves at every flush, so nothing waits in the
  buffer when the program ends inside a platform call; input is one line of the
  console's line input at a time. }

procedure CrtWrite(var F: TextRec);
begin
  if F.BufPos > 0 then
    tessella_crt_write(TextAttr, PByte(F.BufPtr), F.BufPos);
  F.BufPos := 0;
end;

procedure CrtRead(var F: TextRec);
begin
  F.BufEnd := tessella_crt_read_line(TextAttr, PByte(F.BufPtr), F.BufSize);
  F.BufPos := 0;
end;

procedure CrtClose(var F: TextRec);
begin
end;

procedure CrtOpen(var F: TextRec);
begin
  if F.Mode = fmInput then
  begin
    F.InOutFunc := @CrtRead;
    F.FlushFunc := nil;
  end
  else
  begin
    F.Mode := fmOutput;
    F.InOutFunc := @CrtWrite;
    F.FlushFunc := @CrtWrite;
  end;
  F.CloseFunc := @CrtClose;
end;

procedure AssignCrt(var F: Text);
begin
  Assign(F, '');
  TextRec(F).OpenFunc := @CrtOpen;
  { The PC's line end, whatever the host's is. }
  TextRec(F).LineEnd := #13#10;
end;

{ The end of the program. Halt from inside a platform call comes here, so the
  program's exit procedures run as at any other end. }

procedure PlatformHalt(Code: LongInt); cdecl;
begin
  Halt(Code);
end;

var
  SavedExitProc: CodePointer;

{ Installed first, so it runs last in the exit chain: a run-time error of the
  program is reported the way the platform reports its own, on the PC's standard
  output, instead of on a terminal the front-end still holds. }
procedure PlatformExit;
begin
  ExitProc := SavedExitProc;
  if ErrorAddr <> nil then
  begin
    tessella_pc_run_error(ErrorCode, ErrorAddr);
    ErrorAddr := nil;
  end;
end;

var
  StartStatus: LongInt;

initialization
  StartStatus := tessella_pc_start(TessellaInterfaceVersion, argc, argv, @PlatformHalt);
  if StartStatus <> 0 then
    Halt(StartStatus);
  TextAttr := tessella_crt_text_attr;
  AssignCrt(Output);
  Rewrite(Output);
  AssignCrt(Input);
  Reset(Input);
  SavedExitProc := ExitProc;
  ExitProc := @PlatformExit;

finalization
  ExitCode := tessella_pc_shutdown(ExitCode);
end.
