{ Compile-time stand-in for the screen library: the names a generated unit
  uses, with bodies that do nothing. Only for checking that generated units
  compile. }
unit Tessella;

interface

const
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
  Reverse = 112;

var
  Confirm, Cancel: Word;

function getfield(X, Y, Attr, Len: Word; Typ: Byte; Picture: string;
                  var S: OpenString): Word;
procedure Inspect(var S: OpenString);
procedure Wrttxt(X, Y, Attr: Word; S: string);
function Space(N: Word): string;

implementation

function getfield(X, Y, Attr, Len: Word; Typ: Byte; Picture: string;
                  var S: OpenString): Word;
begin
  getfield := Confirm;
end;

procedure Inspect(var S: OpenString);
begin
end;

procedure Wrttxt(X, Y, Attr: Word; S: string);
begin
end;

function Space(N: Word): string;
begin
  Space := '';
end;

begin
  Confirm := 324;
  Cancel := 27;
end.
