      INTEGER FUNCTION ICYCLE( N, X )
*     EXIT and CYCLE in a counted loop and in a DO WHILE: the DO
*     variable is read after a loop that EXIT may leave.
      INTEGER            N
      DOUBLE PRECISION   X( N )
      INTEGER            I, J
      ICYCLE = 0
      DO 10 I = 1, N
         IF( X( I ).LT.-5.0D0 ) EXIT
         IF( X( I ).LE.0.0D0 ) CYCLE
         ICYCLE = ICYCLE + 1
   10 CONTINUE
      J = 0
      DO WHILE( J.LT.N )
         J = J + 1
         IF( MOD( J, 3 ).EQ.0 ) CYCLE
         IF( J.GT.N - 2 ) EXIT
         ICYCLE = ICYCLE + 1000
      END DO
      ICYCLE = ICYCLE + 100000*I + 10000000*J
      RETURN
      END
