{ The screen changes of terminal_bytes_bench, done through Free Pascal's own
  Video unit, so its terminal output can be counted against ours. The argument
  says how many of the steps to run: -1 none (start and end only), 0 the first
  screen, 1 also the typed line, 2 the scroll, 3 the dialog, 4 the fill, 5 the
  screen of differing lines, 6 its scroll. }
program video_peer;
uses Video;

const
  Words: array[0..6] of string[6] = ('REPORT', 'LEDGER', 'ASSAY', 'NOTES', 'BACKUP', 'SAMPLE', 'INDEX');
  Typed = 'The quick brown fox jumps over the lazy dog';
  Question = 'Save changes? (Y/N)';

var
  Steps, Code, I, R, C: Integer;
  Saved: array[0..1999] of Word;

procedure Put(Row, Col: Integer; Ch: Char; Attr: Byte);
begin
  VideoBuf^[Row * ScreenWidth + Col] := Ord(Ch) or (Attr shl 8);
end;

procedure PutText(Row, Col: Integer; const S: string; Attr: Byte);
var K: Integer;
begin
  for K := 1 to Length(S) do Put(Row, Col + K - 1, S[K], Attr);
end;

function Two(N: Integer): string;
begin
  Two := Chr(Ord('0') + N div 10) + Chr(Ord('0') + N mod 10);
end;

procedure TextLine(Row, Number: Integer);
var K: Integer;
begin
  for K := 0 to 79 do Put(Row, K, ' ', $07);
  PutText(Row, 0, 'Line ' + Two(Number) + ' of the initial screen', $07);
end;

{ Line N of the listing: a name, a number and six words, all changing from
  line to line, as terminal_bytes_bench builds it. }
procedure ListingLine(Row: Integer; N: LongInt);
var
  S, Num: string;
  W: Integer;
begin
  S := Words[N mod 7];
  while Length(S) < 9 do S := S + ' ';
  Str((N * 7919) mod 100000, Num);
  S := S + Num;
  for W := 0 to 5 do S := S + ' ' + Words[(N * 3 + W * 5 + N div 7) mod 7];
  for W := 0 to 79 do Put(Row, W, ' ', $07);
  PutText(Row, 0, S, $07);
end;

{ Rows 1-24 up a row, under the status line, as a program's window scroll moves them. }
procedure ScrollUpALine;
var R, C: Integer;
begin
  for R := 0 to 22 do
    for C := 0 to 79 do VideoBuf^[R * ScreenWidth + C] := VideoBuf^[(R + 1) * ScreenWidth + C];
end;

{ The status line on the last row. }
procedure StatusLine;
var C: Integer;
begin
  for C := 0 to 79 do Put(24, C, ' ', $70);
  PutText(24, 0, ' F1 Help  F10 Save ', $70);
end;

begin
  Val(ParamStr(1), Steps, Code);
  InitVideo;
  if Steps >= 0 then
  begin
    for R := 0 to 23 do TextLine(R, R + 1);
    StatusLine;
    SetCursorPos(5, 10);
    UpdateScreen(False);
  end;
  if Steps >= 1 then
    for I := 1 to Length(Typed) do
    begin
      Put(10, 4 + I, Typed[I], $07);
      SetCursorPos(5 + I, 10);
      UpdateScreen(False);
    end;
  if Steps >= 2 then
  begin
    ScrollUpALine;
    TextLine(23, 25);
    UpdateScreen(False);
  end;
  if Steps >= 3 then
  begin
    for R := 0 to 24 do
      for C := 0 to 79 do Saved[R * 80 + C] := VideoBuf^[R * ScreenWidth + C];
    for R := 7 to 16 do
      for C := 20 to 59 do Put(R, C, ' ', $1F);
    for C := 21 to 58 do
    begin
      Put(7, C, Chr(205), $1F);
      Put(16, C, Chr(205), $1F);
    end;
    for R := 8 to 15 do
    begin
      Put(R, 20, Chr(186), $1F);
      Put(R, 59, Chr(186), $1F);
    end;
    Put(7, 20, Chr(201), $1F);
    Put(7, 59, Chr(187), $1F);
    Put(16, 20, Chr(200), $1F);
    Put(16, 59, Chr(188), $1F);
    PutText(11, 30, Question, $1E);
    UpdateScreen(False);
    for R := 0 to 24 do
      for C := 0 to 79 do VideoBuf^[R * ScreenWidth + C] := Saved[R * 80 + C];
    UpdateScreen(False);
  end;
  if Steps >= 4 then
  begin
    for R := 0 to 24 do
      for C := 0 to 79 do Put(R, C, Chr(177), $1E);
    UpdateScreen(False);
  end;
  if Steps >= 5 then
  begin
    for R := 0 to 23 do ListingLine(R, R + 1);
    StatusLine;
    UpdateScreen(False);
  end;
  if Steps >= 6 then
  begin
    ScrollUpALine;
    ListingLine(23, 25);
    UpdateScreen(False);
  end;
  DoneVideo;
end.
