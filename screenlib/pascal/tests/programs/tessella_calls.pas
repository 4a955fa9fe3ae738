{ Each Tessella routine once, with arguments that tell their order apart; what
  can't be seen on the screen goes to calls.txt. }
program tessella_calls;
uses Crt, Tessella;
var
  Image: array[0..3999] of Byte;
  I: Integer;
  Log: Text;
  Mapped: string[5];
  FirstKey, SecondKey, Shift: Word;
  Failed: Boolean;
begin
  for I := 0 to 1999 do
  begin
    Image[I * 2] := Ord('P');
    Image[I * 2 + 1] := $2A;
  end;
  PutScreen(Image);
  FirstKey := GetKey;
  SecondKey := WaitKey;
  Shift := BiosKey(2);

  ClrScr;
  Wrttxt(1, 3, 7, 'abcde');
  Wrtatr(2, 3, $4E, 3);
  Wrtchr(3, 2, $1F, Ord('Q'));
  SavePic(1, 3, 10, 3, 3);
  Wrttxt(1, 3, 7, 'zzzzz');
  LoadPic(1, 3, 10, 3, 3);
  Wrttxt(1, 5, 7, 'five');
  Wrttxt(1, 6, 7, 'six');
  Scroll(6, 1, 5, 10, 6, 1, $70);

  KeyMapOn := True;
  Mapped := '';
  getfield(1, 20, Reverse, 5, STRINGS, '', Mapped);
  KeyMapOn := False;

  SAVE_SCN('SHOT.SCN');
  Assign(Log, 'calls.txt');
  Rewrite(Log);
  WriteLn(Log, 'keys ', FirstKey, ' ', SecondKey, ' insert ', Shift and $80);
  WriteLn(Log, 'mapped ', Length(Mapped), ' ', Ord(Mapped[1]));
  WriteLn(Log, 'exist ', FileExist('SHOT.SCN'), ' ', FileExist('NONE.SCN'));
  {$I-}
  SAVE_SCN('NODIR\X.SCN');
  { The failure is pending: it must be read before the next write to Log. }
  Failed := IOResult <> 0;
  WriteLn(Log, 'failed save ', Failed, ' then ', IOResult);
  {$I+}
  Close(Log);

  SAVETXT('SHOT.ASC');
  ClrScr;
  LOAD_SCN('SHOT.SCN');
  Wrttxt(1, 8, 7, 'loaded');
  FirstKey := GetKey;
  ShowTxt('SHOT.ASC', $1E);
end.
