{ The ways a program ends: its exit procedure records how, in ends.txt. The
  first argument picks the way. }
program program_ends;
uses Crt, Tessella;
var
  SavedExit: CodePointer;
  Zero, Quotient: Integer;
  Key: Char;

procedure RecordEnd;
var
  Log: Text;
begin
  ExitProc := SavedExit;
  Assign(Log, 'ends.txt');
  Rewrite(Log);
  WriteLn(Log, 'exit procedure ran, code ', ExitCode);
  Close(Log);
end;

begin
  SavedExit := ExitProc;
  ExitProc := @RecordEnd;
  WriteLn('waiting');
  if ParamStr(1) = 'halt' then
    Halt(3)
  else if ParamStr(1) = 'divide' then
  begin
    Zero := 0;
    Quotient := 10 div Zero;
    WriteLn(Quotient);
  end
  else if ParamStr(1) = 'report' then
    BiosKey(3)
  else
    repeat
      Key := ReadKey;
    until Key = 'q';
end.
