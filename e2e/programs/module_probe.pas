{ A program on the screen library that shows one line and ends. }
program module_probe;
uses Crt, Tessella;
begin
  WriteLn('module probe');
end.
