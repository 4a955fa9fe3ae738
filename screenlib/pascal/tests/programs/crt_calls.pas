{ Each Crt routine once inside a window; key results go to keys.txt. }
program crt_calls;
uses Crt;
var
  Log: Text;
  Waiting: Boolean;
  First, Second: Char;
  X, Y: Byte;
begin
  ClrScr;
  TextBackground(Red);
  TextColor(LightGray);
  Window(11, 5, 30, 10);
  ClrScr;
  GotoXY(3, 2);
  X := WhereX;
  Y := WhereY;
  HighVideo;
  Write('high');
  LowVideo;
  WriteLn(' low');
  Write('line 3');
  GotoXY(1, 2);
  InsLine;
  GotoXY(1, 4);
  DelLine;
  GotoXY(15, 6);
  Write('end');
  ClrEol;
  NormVideo;
  Window(1, 1, 80, 25);
  Delay(2000);
  Sound(440);
  NoSound;
  First := ReadKey;
  Waiting := KeyPressed;
  Second := ReadKey;
  CheckBreak := False;
  Assign(Log, 'keys.txt');
  Rewrite(Log);
  WriteLn(Log, 'at ', X, ' ', Y, ' waiting ', Waiting, ' keys ', Ord(First), ' ', Ord(Second),
    ' break ', CheckBreak);
  Close(Log);
  ReadKey;
end.
