Unit STOCK;
Interface
Uses Crt,Tessella;
Procedure AddItem;
Procedure ChangeItem;
Procedure ShowItem;
Procedure Scn_ShowItem;
Implementation
Procedure AddItem;
     Var fieldno,term,result:word;
        Tx_Price:STRING[6];
Begin {proc}
Tx_Price := '';
fieldno := 1;
Repeat
case fieldno of
1:Begin
  Inspect(Tx_Price);
  Gotoxy(1,24);Clreol;
  Gotoxy(1,24);
  Write('Unit price in dollars');
  term := getfield(30,5,Reverse,6,REALS,'999.99',Tx_Price);
  Val(Tx_Price,Price,result);
  End;
2:Begin
 term := getfield(30,7,Reverse,20,STRINGS,'',Item);
  End;
End;{case}
Case Term of
  328:Begin dec(fieldno);if fieldno < 1 then fieldno := 2;end;
  13,336:Begin inc(fieldno);if fieldno > 2 then fieldno := 1;end;
End;{case}
until (term = Confirm) or (term = Cancel);
END;{procedure AddItem }
Procedure ChangeItem;
  Var fieldno,term,result:word;
        Tx_Price:STRING[6];
Begin
str(Price:6:2,Tx_Price);
fieldno := 1;
Repeat
case fieldno of
1:Begin
     Inspect(Tx_Price);
     term := getfield(30,5,Reverse,6,REALS,'999.99',Tx_Price);
     Val(Tx_Price,Price,result);
   End;
2: term := getfield(30,7,Reverse,20,STRINGS,'',Item);
End;{case}
 Case Term of
   328:Begin dec(fieldno);if fieldno < 1 then fieldno := 2;end;
   13,336:Begin inc(fieldno);if fieldno > 2 then fieldno := 1;end;
 End;{case}
until (term = Confirm) or (term = Cancel);
END;{procedure ChangeItem }


Procedure ShowItem;
   var x,lcx,lcy:integer;
    Begin
     Gotoxy(30,5);
     Write(Price:6:2);
     Wrttxt(30,7,2,Item+ Space(20 - length(Item)));
    End;{ShowItem}
 Procedure Scn_ShowItem;
   Begin
     Clrscr;
Gotoxy(1,2);Write('          STOCK ITEM');
Gotoxy(1,5);Write('   Unit price:');
Gotoxy(1,7);Write('   Item:');
 End;
Begin
End.
